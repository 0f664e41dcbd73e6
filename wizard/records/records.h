// The main form's settings records and the way they reach Merrion.
//
// Each wizard record mirrors the library's record of the same name field for field, with the form's
// strings for its text members. A call hands the library an 8-bit copy: every text member gets its
// own zero-filled buffer of 256 bytes (the library fills up to 256 bytes wherever it writes), the
// text copied in bounded to 255 bytes; after the call the text before the first NUL of each buffer
// and every byte member are copied back. The copies are driven by one table of field descriptors per
// record.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "merrion.h"

namespace tessary::forms {
class ListBox;
}

namespace tessary::wizard {

inline constexpr size_t kTextBufferSize = 256;
inline constexpr size_t kMaxTextLength = kTextBufferSize - 1;

struct ManufactureSetup {
  unsigned char Instance = 0;
  std::string Enable;
  std::string Text0, Text1, Text2, Text3, Text4;
  unsigned char Value5 = 0, Value6 = 0;
  std::string VersionText;
};

struct NetworkSetup {
  unsigned char Instance = 0;
  std::string Enable;
  std::string SystemIP, SubnetMask, DefaultGateway;
  unsigned char BootpEnabled = 0, SnmpAccessEnabled = 0, TelnetAccessEnabled = 0, WebAccessEnabled = 0;
  unsigned char Spare7 = 0, Spare8 = 0;
  std::string TelnetPort, WebPort;
  unsigned char FtpServerAccessEnabled = 0;
  std::string FtpServerPort;
  std::string Spare13, Spare14, Spare15;
  unsigned char Spare16 = 0, Spare17 = 0;
  std::string Spare18;
};

struct SystemSetup {
  unsigned char Instance = 0;
  std::string Enable;
  std::string UserName, Password;
  unsigned char AutoLogout = 0;
  std::string TftpRemoteIP, FtpRemoteIP, FtpRemoteUserName, FtpRemotePassword;
  std::string Date, Time;
  unsigned char UsePcClock = 0;
  unsigned char Authentication = 0;
  std::string AuthPhrase, Filename;
  unsigned char Spare12 = 0;
  std::string Spare13, Spare14;
  unsigned char Spare15 = 0;
};

struct SnmpAccess {
  unsigned char Instance = 0;
  std::string Enable;
  std::string AccessControl1Community, AccessControl2Community, AccessControl3Community,
      AccessControl4Community;
  std::string AccessControl1NMSIP, AccessControl2NMSIP, AccessControl3NMSIP, AccessControl4NMSIP;
  unsigned char AccessControl1AccessType = 0, AccessControl2AccessType = 0, AccessControl3AccessType = 0,
                AccessControl4AccessType = 0;
};

struct SnmpTrap {
  unsigned char Instance = 0;
  std::string Enable;
  std::string TrapReceiver1Community, TrapReceiver2Community, TrapReceiver3Community,
      TrapReceiver4Community;
  std::string TrapReceiver1NMSIP, TrapReceiver2NMSIP, TrapReceiver3NMSIP, TrapReceiver4NMSIP;
  unsigned char TrapReceiver1Enabled = 0, TrapReceiver2Enabled = 0, TrapReceiver3Enabled = 0,
                TrapReceiver4Enabled = 0;
  unsigned char TrapReceiver1AuthTrap = 0, TrapReceiver2AuthTrap = 0, TrapReceiver3AuthTrap = 0,
                TrapReceiver4AuthTrap = 0;
};

struct SnmpMisc {
  unsigned char Instance = 0;
  std::string Enable;
  std::string Contact, Name, Location;
};

struct DashwellContact {
  unsigned char Instance = 0;
  std::string Enable;
  std::string Contact1Name, Contact2Name, Contact3Name, Contact4Name;
  unsigned char Contact1ZoneTrap = 0, Contact2ZoneTrap = 0, Contact3ZoneTrap = 0, Contact4ZoneTrap = 0;
};

struct DashwellProbe {
  unsigned char Instance = 0;
  std::string Enable;
  unsigned char Probe1HighTempThreshold = 0, Probe2HighTempThreshold = 0;
  unsigned char Probe1LowTempThreshold = 0, Probe2LowTempThreshold = 0;
  unsigned char Probe1HighHumidityThreshold = 0, Probe2HighHumidityThreshold = 0;
  unsigned char Probe1LowHumidityThreshold = 0, Probe2LowHumidityThreshold = 0;
  unsigned char Probe1HighTempTrap = 0, Probe2HighTempTrap = 0;
  unsigned char Probe1LowTempTrap = 0, Probe2LowTempTrap = 0;
  unsigned char Probe1HighHumidityTrap = 0, Probe2HighHumidityTrap = 0;
  unsigned char Probe1LowHumidityTrap = 0, Probe2LowHumidityTrap = 0;
};

// The main form's record variables. SystemRecord serves instance 0 (administrator) and instance 1
// (device manager) in turn.
struct Records {
  ManufactureSetup ManufactureRecord;
  NetworkSetup NetworkRecord;
  SystemSetup SystemRecord;
  // The administrator's field-enable string, kept apart: SystemRecord.Enable holds the device
  // manager's once instance 1 was written, and instance 0 must not be written with it again.
  // Built by SetSubpacketEnables, replaced by a read, emptied with SystemRecord's buffers.
  std::string AdministratorEnable;
  SnmpAccess SnmpAccessRecord;
  SnmpTrap SnmpTrapRecord;
  SnmpMisc SnmpMiscRecord;
  DashwellContact DashwellContactRecord;
  DashwellProbe DashwellProbeRecord;
};

// One member of a record (Instance and Enable included) and its place in the library's record:
// either the text pair or the byte pair is set.
template <class W, class C>
struct FieldDescriptor {
  std::string W::*text = nullptr;
  char* C::*library_text = nullptr;
  unsigned char W::*byte = nullptr;
  unsigned char C::*library_byte = nullptr;
};

// Per record: the library's type and the members in declaration order.
template <class W>
struct RecordTraits;
#define TESSARY_RECORD_TRAITS(Record)                                       \
  template <>                                                               \
  struct RecordTraits<Record> {                                             \
    using Library = ::Record;                                               \
    static std::span<const FieldDescriptor<Record, ::Record>> Fields();     \
  };
TESSARY_RECORD_TRAITS(ManufactureSetup)
TESSARY_RECORD_TRAITS(NetworkSetup)
TESSARY_RECORD_TRAITS(SystemSetup)
TESSARY_RECORD_TRAITS(SnmpAccess)
TESSARY_RECORD_TRAITS(SnmpTrap)
TESSARY_RECORD_TRAITS(SnmpMisc)
TESSARY_RECORD_TRAITS(DashwellContact)
TESSARY_RECORD_TRAITS(DashwellProbe)
#undef TESSARY_RECORD_TRAITS

// The library's copy of one wizard record, alive for one call.
template <class W>
class LibraryRecord {
 public:
  using Library = typename RecordTraits<W>::Library;

  explicit LibraryRecord(const W& record) {
    auto fields = RecordTraits<W>::Fields();
    size_t texts = 0;
    for (const auto& f : fields) texts += f.text ? 1 : 0;
    buffers_.assign(texts, {});
    size_t next = 0;
    for (const auto& f : fields) {
      if (f.text) {
        std::array<char, kTextBufferSize>& buffer = buffers_[next++];
        const std::string& text = record.*f.text;
        text.copy(buffer.data(), kMaxTextLength);
        record_.*f.library_text = buffer.data();
      } else {
        record_.*f.library_byte = record.*f.byte;
      }
    }
  }
  LibraryRecord(const LibraryRecord&) = delete;
  LibraryRecord& operator=(const LibraryRecord&) = delete;

  Library* get() { return &record_; }

  // Takes back what the library left: each text up to its first NUL (at most 256 bytes) and every
  // byte member.
  void CopyBack(W& record) const {
    size_t next = 0;
    for (const auto& f : RecordTraits<W>::Fields()) {
      if (f.text) {
        const std::array<char, kTextBufferSize>& buffer = buffers_[next++];
        size_t n = 0;
        while (n < buffer.size() && buffer[n] != '\0') ++n;
        (record.*f.text).assign(buffer.data(), n);
      } else {
        record.*f.byte = record_.*f.library_byte;
      }
    }
  }

 private:
  Library record_{};
  std::vector<std::array<char, kTextBufferSize>> buffers_;
};

// Hands `record` to a library export (through the binding) and copies the result back.
template <class W, class Fn>
int CallWithRecord(W& record, Fn export_function) {
  LibraryRecord<W> copy(record);
  int result = export_function(copy.get());
  copy.CopyBack(record);
  return result;
}

// Gives the text members (Enable included) of the named records 256 NUL characters: "Manufacture"
// or "0", "Network" or "1", "Snmp" or "2", "Dashwell" or "3", "System" or "4" (exact comparison), or
// "all" for the five in that order. The argument is left holding the number of names handled.
// Byte members and Instance are not touched. Returns 0.
int AllocateStructureMemory(Records& records, std::string& subpacketName);

// Builds every record's field-enable string from the four selection lists of the settings-selection
// page. Returns 0.
int SetSubpacketEnables(Records& records, const forms::ListBox& lstNetwork, const forms::ListBox& lstSystem,
                        const forms::ListBox& lstSnmp, const forms::ListBox& lstDashwell);

// Empties the stored manufacture instance 0, so that no manufacture subpacket is sent or saved.
// 1 when the library reports a failure, else 0. Throws BindingError when Merrion cannot be bound.
int SetManufactureSettings(Records& records);

}  // namespace tessary::wizard
