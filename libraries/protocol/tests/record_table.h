// Test helpers: every record part described once from its published layout (members in mark
// position order), behind one type-erased interface, so a test walks every field of every part.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "merrion.h"
#include "store.h"

namespace merrion::testing {

// A record of any part, with its own 256-byte buffers for the Enable string and every text.
struct AnyRecord {
  // Binding::Call copies this into the record's Instance. The tests treat 0-248 as accepted and
  // 249-255 as refused.
  unsigned char instance = 0;
  // Call hands enable.data() itself to the library as the record's Enable, so marks that a Get or
  // GetEnable writes back land straight in this buffer.
  std::array<char, 256> enable{};
  // Call points each text member of the library record at the buffer of the same index. The
  // library reads a Set's text from these 256 bytes and writes a Get's text into them in place.
  // Blank sizes this vector to positions().
  std::vector<std::array<char, 256>> texts;  // by mark position (unused for byte fields)
  // Unlike texts, these are copied into the record before the call and copied back after it,
  // because byte members are held by value.
  std::vector<unsigned char> bytes;          // by mark position (unused for text fields)
  // Call only copies this when the record type has a UsePcClock member.
  unsigned char use_pc_clock = 0;            // SystemSetup only

  // Reads up to the first NUL in the slot. The position must be below positions(), because
  // operator[] does no bounds check.
  std::string Text(size_t position) const { return texts[position].data(); }
  // The fill comes first because memcpy copies no terminator. A text of up to 255 characters
  // therefore always ends at a NUL.
  void SetText(size_t position, const std::string& text) {
    texts[position].fill('\0');
    std::memcpy(texts[position].data(), text.data(), text.size());
  }
  // Cleared first for the same reason as in SetText, so the marks end at the first NUL after the
  // copied characters.
  void SetEnable(const std::string& marks) {
    enable.fill('\0');
    std::memcpy(enable.data(), marks.data(), marks.size());
  }
  std::string Enable() const { return enable.data(); }
};

// Describes one part. Its kind and first_id come from AllParts, types gives 'T' or 'B' for each
// mark position, and three callables accept an AnyRecord and return the library's int result.
struct PartApi {
  std::string name;
  int kind;
  // The offset that AllParts gives a part within its kind. In kind 3, SnmpAccess is at 0, SnmpTrap
  // at 12 and SnmpMisc at 32. In kind 4, DashwellContact is at 0 and DashwellProbe at 8.
  int first_id;
  std::vector<char> types;  // 'T' or 'B' per mark position
  std::function<int(AnyRecord&)> set, get, get_enable;  // get_enable empty without an export

  // This equals the number of members in the part's Binding, because types is built from them.
  size_t positions() const { return types.size(); }
  // Both vectors get the full length, whatever a position's type. Every index is therefore valid
  // in both, even though only the slot that matches the type reaches the library.
  AnyRecord Blank() const {
    AnyRecord r;
    r.texts.resize(positions());
    r.bytes.resize(positions());
    return r;
  }
};

// Maps a record type R to an ordered list of member pointers. Index i of the list is mark position
// i, and each entry is either a text (char*) member or a byte (unsigned char) member.
template <typename R>
class Binding {
 public:
  using Member = std::variant<char* R::*, unsigned char R::*>;

  // The order of members here is the mark-position order that Call and Types both index by.
  explicit Binding(std::vector<Member> members) : members_(std::move(members)) {}

  // Builds the library's record pointing at `any`'s buffers, calls `fn`, copies bytes back.
  template <typename Fn>
  int Call(AnyRecord& any, Fn fn) const {
    // Value-initialised, so pointer members not in the binding start as null and byte members not
    // in the binding start as zero.
    R r{};
    r.Instance = any.instance;
    r.Enable = any.enable.data();
    for (size_t i = 0; i < members_.size(); ++i) {
      // get_if tells a text member from a byte member. Text members are aimed at the caller's
      // buffers instead of being copied.
      if (auto* text = std::get_if<char* R::*>(&members_[i])) {
        r.*(*text) = any.texts[i].data();
      } else {
        r.*std::get<unsigned char R::*>(members_[i]) = any.bytes[i];
      }
    }
    // This requires-expression is true only for record types that have UsePcClock. For all other
    // types the assignment is never compiled.
    if constexpr (requires { r.UsePcClock; }) r.UsePcClock = any.use_pc_clock;
    // fn is one of the library's exports. A set export takes const R*, to which &r converts.
    int result = fn(&r);
    // Only bytes need copying back, since texts were written in place. After a Set, this copies
    // back whatever the library left in the record's byte members.
    for (size_t i = 0; i < members_.size(); ++i) {
      if (auto* byte = std::get_if<unsigned char R::*>(&members_[i])) any.bytes[i] = r.*(*byte);
    }
    return result;
  }

  std::vector<char> Types() const {
    std::vector<char> types;
    // Yields 'T' for a char* member and 'B' for an unsigned char member, in member order.
    for (const Member& m : members_) types.push_back(std::holds_alternative<char* R::*>(m) ? 'T' : 'B');
    return types;
  }

 private:
  std::vector<Member> members_;
};

// Each lambda captures its own copy of binding. The returned PartApi is therefore self-contained
// after MakePart returns.
template <typename R>
PartApi MakePart(std::string name, int kind, int first_id, Binding<R> binding, int (*set)(const R*),
                 int (*get)(R*), int (*get_enable)(R*)) {
  PartApi api;
  api.name = std::move(name);
  api.kind = kind;
  api.first_id = first_id;
  api.types = binding.Types();
  api.set = [binding, set](AnyRecord& a) { return binding.Call(a, set); };
  api.get = [binding, get](AnyRecord& a) { return binding.Call(a, get); };
  // A null get_enable leaves the std::function empty. Tests detect this with !part.get_enable. In
  // AllParts, only the two Manufacture parts pass nullptr.
  if (get_enable != nullptr) {
    api.get_enable = [binding, get_enable](AnyRecord& a) { return binding.Call(a, get_enable); };
  }
  return api;
}

// Every part, in kind order (the SNMP and Dashwell parts in field-id order).
inline const std::vector<PartApi>& AllParts() {
  // A function-local static built once by an immediately invoked lambda. References into it stay
  // valid for the life of the program, so tests can keep PartApi& and index parts by their
  // position in this vector.
  static const std::vector<PartApi> parts = [] {
    using M = ManufactureSetup;
    using MT = ManufactureTestCommand;
    using N = NetworkSetup;
    using A = SnmpAccess;
    using T = SnmpTrap;
    using MI = SnmpMisc;
    using C = DashwellContact;
    using P = DashwellProbe;
    using S = SystemSetup;
    using CV = CorvaneSetup;
    std::vector<PartApi> v;
    // The member lists follow each part's mark-position order. A list that is out of order would
    // make every test read and write the wrong field.
    v.push_back(MakePart<M>("ManufactureSetup", 0, 0,
                            Binding<M>({&M::Text0, &M::Text1, &M::Text2, &M::Text3, &M::Text4,
                                        &M::Value5, &M::Value6, &M::VersionText}),
                            ZNIKSetManufactureSetup, ZNIKGetManufactureSetup, nullptr));
    v.push_back(MakePart<MT>("ManufactureTestCommand", 1, 0,
                             Binding<MT>({&MT::Value0, &MT::Value1, &MT::Value2, &MT::Value3,
                                          &MT::Value4, &MT::Value5, &MT::Value6, &MT::Value7,
                                          &MT::Value8, &MT::Text9}),
                             ZNIKSetManufactureTestCommand, ZNIKGetManufactureTestCommand, nullptr));
    v.push_back(MakePart<N>(
        "NetworkSetup", 2, 0,
        Binding<N>({&N::SystemIP, &N::SubnetMask, &N::DefaultGateway, &N::BootpEnabled,
                    &N::SnmpAccessEnabled, &N::TelnetAccessEnabled, &N::WebAccessEnabled, &N::Spare7,
                    &N::Spare8, &N::TelnetPort, &N::WebPort, &N::FtpServerAccessEnabled,
                    &N::FtpServerPort, &N::Spare13, &N::Spare14, &N::Spare15, &N::Spare16,
                    &N::Spare17, &N::Spare18}),
        ZNIKSetNetworkSetup, ZNIKGetNetworkSetup, ZNIKGetNetworkEnable));
    v.push_back(MakePart<A>(
        "SnmpAccess", 3, 0,
        Binding<A>({&A::AccessControl1Community, &A::AccessControl2Community,
                    &A::AccessControl3Community, &A::AccessControl4Community, &A::AccessControl1NMSIP,
                    &A::AccessControl2NMSIP, &A::AccessControl3NMSIP, &A::AccessControl4NMSIP,
                    &A::AccessControl1AccessType, &A::AccessControl2AccessType,
                    &A::AccessControl3AccessType, &A::AccessControl4AccessType}),
        ZNIKSetSnmpAccess, ZNIKGetSnmpAccess, ZNIKGetSnmpAccessEnable));
    v.push_back(MakePart<T>(
        "SnmpTrap", 3, 12,
        Binding<T>({&T::TrapReceiver1Community, &T::TrapReceiver2Community,
                    &T::TrapReceiver3Community, &T::TrapReceiver4Community, &T::TrapReceiver1NMSIP,
                    &T::TrapReceiver2NMSIP, &T::TrapReceiver3NMSIP, &T::TrapReceiver4NMSIP,
                    &T::TrapReceiver1Enabled, &T::TrapReceiver2Enabled, &T::TrapReceiver3Enabled,
                    &T::TrapReceiver4Enabled, &T::TrapReceiver1AuthTrap, &T::TrapReceiver2AuthTrap,
                    &T::TrapReceiver3AuthTrap, &T::TrapReceiver4AuthTrap}),
        ZNIKSetSnmpTrap, ZNIKGetSnmpTrap, ZNIKGetSnmpTrapEnable));
    v.push_back(MakePart<MI>("SnmpMisc", 3, 32, Binding<MI>({&MI::Contact, &MI::Name, &MI::Location}),
                             ZNIKSetSnmpMisc, ZNIKGetSnmpMisc, ZNIKGetSnmpMiscEnable));
    v.push_back(MakePart<C>(
        "DashwellContact", 4, 0,
        Binding<C>({&C::Contact1Name, &C::Contact2Name, &C::Contact3Name, &C::Contact4Name,
                    &C::Contact1ZoneTrap, &C::Contact2ZoneTrap, &C::Contact3ZoneTrap,
                    &C::Contact4ZoneTrap}),
        ZNIKSetDashwellContact, ZNIKGetDashwellContact, ZNIKGetDashwellContactEnable));
    v.push_back(MakePart<P>(
        "DashwellProbe", 4, 8,
        Binding<P>({&P::Probe1HighTempThreshold, &P::Probe2HighTempThreshold,
                    &P::Probe1LowTempThreshold, &P::Probe2LowTempThreshold,
                    &P::Probe1HighHumidityThreshold, &P::Probe2HighHumidityThreshold,
                    &P::Probe1LowHumidityThreshold, &P::Probe2LowHumidityThreshold,
                    &P::Probe1HighTempTrap, &P::Probe2HighTempTrap, &P::Probe1LowTempTrap,
                    &P::Probe2LowTempTrap, &P::Probe1HighHumidityTrap, &P::Probe2HighHumidityTrap,
                    &P::Probe1LowHumidityTrap, &P::Probe2LowHumidityTrap}),
        ZNIKSetDashwellProbe, ZNIKGetDashwellProbe, ZNIKGetDashwellProbeEnable));
    v.push_back(MakePart<S>(
        "SystemSetup", 5, 0,
        Binding<S>({&S::UserName, &S::Password, &S::AutoLogout, &S::TftpRemoteIP, &S::FtpRemoteIP,
                    &S::FtpRemoteUserName, &S::FtpRemotePassword, &S::Date, &S::Time,
                    &S::Authentication, &S::AuthPhrase, &S::Filename, &S::Spare12, &S::Spare13,
                    &S::Spare14, &S::Spare15}),
        ZNIKSetSystemSetup, ZNIKGetSystemSetup, ZNIKGetSystemEnable));
    v.push_back(MakePart<CV>(
        "CorvaneSetup", 6, 0,
        Binding<CV>({&CV::Text0, &CV::Value1, &CV::Text2, &CV::Text3, &CV::Value4, &CV::Value5,
                     &CV::Text6, &CV::Value7, &CV::Text8, &CV::Text9, &CV::Text10, &CV::Text11,
                     &CV::Value12, &CV::Value13, &CV::Text14, &CV::Text15, &CV::Text16,
                     &CV::Value17, &CV::Value18, &CV::Value19, &CV::Value20, &CV::Text21}),
        ZNIKSetCorvaneSetup, ZNIKGetCorvaneSetup, ZNIKGetCorvaneEnable));
    return v;
  }();
  return parts;
}

// A linear search by exact name. It throws instead of returning a default, so a misspelt part name
// fails the test at once.
inline const PartApi& PartNamed(const std::string& name) {
  for (const PartApi& p : AllParts()) {
    if (p.name == name) return p;
  }
  throw std::runtime_error("no part " + name);
}

// A field-enable string: `marks` positions of `fill`, with "X" at the given positions, then "E".
inline std::string Marks(size_t marks, std::initializer_list<size_t> x = {}, char fill = 'O') {
  // For example, Marks(4, {1}) gives "OXOOE" and Marks(3, {}, 'X') gives "XXXE". Every position in
  // x must be below marks.
  std::string s(marks, fill);
  for (size_t p : x) s[p] = 'X';
  return s + "E";
}

// A value for a field that differs per part, position and round.
inline std::string TextValue(const PartApi& part, size_t position, int round) {
  // For example, SnmpMisc, position 1, round 2 gives "SnmpMisc-1-r2". The part name makes the
  // value differ from "untouched".
  return part.name + "-" + std::to_string(position) + "-r" + std::to_string(round);
}
inline unsigned char ByteValue(size_t position, int round) {
  // The result wraps modulo 256. For example, position 3, round 2 gives 3*7+62+1 = 84, and
  // position 0, round 248 gives 7689 mod 256 = 9.
  return static_cast<unsigned char>(position * 7 + round * 31 + 1);
}

// Fills every field of a record with the round's values.
inline void FillAll(const PartApi& part, AnyRecord& r, int round) {
  // Writes only the slot that matches each position's type. The other slot keeps whatever it held.
  for (size_t i = 0; i < part.positions(); ++i) {
    if (part.types[i] == 'T') {
      r.SetText(i, TextValue(part, i, round));
    } else {
      r.bytes[i] = ByteValue(i, round);
    }
  }
}

// Every stored field-enable string empty again (values stay), as ZNIKInitialize leaves the store.
inline void EmptyStore() {
  merrion::store::InitStructureMemory();
  merrion::store::InitStructureMemoryTables();
}

// Sets every part of `kind` at `instance`, every field marked and filled with the round's values.
inline void FillKind(int kind, unsigned char instance, int round) {
  for (const PartApi& p : AllParts()) {
    if (p.kind != kind) continue;
    AnyRecord r = p.Blank();
    r.instance = instance;
    FillAll(p, r, round);
    // All 'X' marks, so the Set stores every field of the part.
    r.SetEnable(Marks(p.positions(), {}, 'X'));
    // Any nonzero result from the library throws, naming the part.
    if (p.set(r) != 0) throw std::runtime_error("cannot set " + p.name);
  }
}

}  // namespace merrion::testing
