#include "keywords.hpp"


namespace quillet {
namespace {

constexpr std::uint8_t kNetwork = 2;
constexpr std::uint8_t kSnmp = 3;
constexpr std::uint8_t kDashwell = 4;
constexpr std::uint8_t kSystem = 5;
constexpr std::uint8_t kNoField = 255;

const KeywordRow kTable[] = {
    {"NetworkTCP/IP", kSection, kNetwork, kNoField, 0},
    {"SystemIP", kIpKey, kNetwork, 0, 0},
    {"SubnetMask", kIpKey, kNetwork, 1, 0},
    {"DefaultGateway", kIpKey, kNetwork, 2, 0},
    {"Bootp", kEnableKey, kNetwork, 3, 0},

    {"NetworkTFTPClient", kSection, kSystem, kNoField, 0},
    {"RemoteIP", kIpKey, kSystem, 3, 0},

    {"NetworkFTPClient", kSection, kSystem, kNoField, 0},
    {"RemoteIP", kIpKey, kSystem, 4, 0},
    {"RemoteUserName", kStringKey, kSystem, 5, 0},
    {"RemotePassword", kStringKey, kSystem, 6, 0},

    {"NetworkFTPServer", kSection, kNetwork, kNoField, 0},
    {"Access", kEnableKey, kNetwork, 11, 0},
    {"Port", kPortKey, kNetwork, 12, 0},

    {"NetworkTelnet", kSection, kNetwork, kNoField, 0},
    {"Access", kEnableKey, kNetwork, 5, 0},
    {"Port", kPortKey, kNetwork, 9, 0},

    {"NetworkWeb", kSection, kNetwork, kNoField, 0},
    {"Access", kEnableKey, kNetwork, 6, 0},
    {"Port", kPortKey, kNetwork, 10, 0},

    {"NetworkSNMP", kSection, kNetwork, kNoField, 0},
    {"Access", kEnableKey, kNetwork, 4, 0},
    {"AccessControl1Community", kStringKey, kSnmp, 0, 0},
    {"AccessControl1NMSIP", kIpKey, kSnmp, 4, 0},
    {"AccessControl1AccessType", kAccessKey, kSnmp, 8, 0},
    {"AccessControl2Community", kStringKey, kSnmp, 1, 0},
    {"AccessControl2NMSIP", kIpKey, kSnmp, 5, 0},
    {"AccessControl2AccessType", kAccessKey, kSnmp, 9, 0},
    {"AccessControl3Community", kStringKey, kSnmp, 2, 0},
    {"AccessControl3NMSIP", kIpKey, kSnmp, 6, 0},
    {"AccessControl3AccessType", kAccessKey, kSnmp, 10, 0},
    {"AccessControl4Community", kStringKey, kSnmp, 3, 0},
    {"AccessControl4NMSIP", kIpKey, kSnmp, 7, 0},
    {"AccessControl4AccessType", kAccessKey, kSnmp, 11, 0},
    {"TrapReceiver1Community", kStringKey, kSnmp, 12, 0},
    {"TrapReceiver1NMSIP", kIpKey, kSnmp, 16, 0},
    {"TrapReceiver1Enabled", kEnableKey, kSnmp, 20, 0},
    {"TrapReceiver1AuthTrap", kEnableKey, kSnmp, 24, 0},
    {"TrapReceiver2Community", kStringKey, kSnmp, 13, 0},
    {"TrapReceiver2NMSIP", kIpKey, kSnmp, 17, 0},
    {"TrapReceiver2Enabled", kEnableKey, kSnmp, 21, 0},
    {"TrapReceiver2AuthTrap", kEnableKey, kSnmp, 25, 0},
    {"TrapReceiver3Community", kStringKey, kSnmp, 14, 0},
    {"TrapReceiver3NMSIP", kIpKey, kSnmp, 18, 0},
    {"TrapReceiver3Enabled", kEnableKey, kSnmp, 22, 0},
    {"TrapReceiver3AuthTrap", kEnableKey, kSnmp, 26, 0},
    {"TrapReceiver4Community", kStringKey, kSnmp, 15, 0},
    {"TrapReceiver4NMSIP", kIpKey, kSnmp, 19, 0},
    {"TrapReceiver4Enabled", kEnableKey, kSnmp, 23, 0},
    {"TrapReceiver4AuthTrap", kEnableKey, kSnmp, 27, 0},

    // The section carries the system kind while its keys fill SNMP fields.
    {"SystemID", kSection, kSystem, kNoField, 0},
    {"Name", kStringKey, kSnmp, 33, 0},
    {"Contact", kStringKey, kSnmp, 32, 0},
    {"Location", kStringKey, kSnmp, 34, 0},

    {"SystemDate/Time", kSection, kSystem, kNoField, 0},
    {"Date", kDateKey, kSystem, 7, 0},
    {"Time", kTimeKey, kSystem, 8, 0},

    {"FileTransfer", kSection, kSystem, kNoField, 0},
    {"Filename", kStringKey, kSystem, 11, 0},

    {"SystemUserManager", kSection, kSystem, kNoField, 0},
    {"Authentication", kAuthKey, kSystem, 9, 0},
    {"AutoLogout", kAutoLogoutKey, kSystem, 2, 0},
    {"AdminUserName", kStringKey, kSystem, 0, 0},
    {"AdminPassword", kStringKey, kSystem, 1, 0},
    {"AdminAuthPhrase", kStringKey, kSystem, 10, 0},
    {"DeviceUserName", kStringKey, kSystem, 0, 1},
    {"DevicePassword", kStringKey, kSystem, 1, 1},
    {"DeviceAuthPhrase", kStringKey, kSystem, 10, 1},

    {"Dashwell", kSection, kDashwell, kNoField, 0},
    {"Contact1Name", kStringKey, kDashwell, 0, 0},
    {"Contact1ZoneTrap", kEnableKey, kDashwell, 4, 0},
    {"Contact2Name", kStringKey, kDashwell, 1, 0},
    {"Contact2ZoneTrap", kEnableKey, kDashwell, 5, 0},
    {"Contact3Name", kStringKey, kDashwell, 2, 0},
    {"Contact3ZoneTrap", kEnableKey, kDashwell, 6, 0},
    {"Contact4Name", kStringKey, kDashwell, 3, 0},
    {"Contact4ZoneTrap", kEnableKey, kDashwell, 7, 0},
    {"Probe1HighTempThreshold", kTemperatureKey, kDashwell, 8, 0},
    {"Probe1HighTempTrap", kEnableKey, kDashwell, 16, 0},
    {"Probe1LowTempThreshold", kTemperatureKey, kDashwell, 10, 0},
    {"Probe1LowTempTrap", kEnableKey, kDashwell, 18, 0},
    {"Probe1HighHumidityThreshold", kHumidityKey, kDashwell, 12, 0},
    {"Probe1HighHumidityTrap", kEnableKey, kDashwell, 20, 0},
    {"Probe1LowHumidityThreshold", kHumidityKey, kDashwell, 14, 0},
    {"Probe1LowHumidityTrap", kEnableKey, kDashwell, 22, 0},
    {"Probe2HighTempThreshold", kTemperatureKey, kDashwell, 9, 0},
    {"Probe2HighTempTrap", kEnableKey, kDashwell, 17, 0},
    {"Probe2LowTempThreshold", kTemperatureKey, kDashwell, 11, 0},
    {"Probe2LowTempTrap", kEnableKey, kDashwell, 19, 0},
    {"Probe2HighHumidityThreshold", kHumidityKey, kDashwell, 13, 0},
    {"Probe2HighHumidityTrap", kEnableKey, kDashwell, 21, 0},
    {"Probe2LowHumidityThreshold", kHumidityKey, kDashwell, 15, 0},
    {"Probe2LowHumidityTrap", kEnableKey, kDashwell, 23, 0},

    {nullptr, 0, 0, 0, 0},
};

bool sameName(const char* rowName, std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (rowName[i] == '\0') return false;
    char a = rowName[i], b = name[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return rowName[name.size()] == '\0';
}

}  // namespace

const KeywordRow* keywordTable() { return kTable; }

const KeywordRow* findSection(std::string_view name) {
  for (const KeywordRow* row = kTable; row->name != nullptr; ++row) {
    if (row->kind == kSection && sameName(row->name, name)) return row;
  }
  return nullptr;
}

const KeywordRow* findKey(const KeywordRow* section, std::string_view name) {
  if (section == nullptr) return nullptr;
  for (const KeywordRow* row = section + 1; row->name != nullptr && row->kind != kSection; ++row) {
    if (sameName(row->name, name)) return row;
  }
  return nullptr;
}

}  // namespace quillet
