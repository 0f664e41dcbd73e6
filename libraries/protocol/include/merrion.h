/* Merrion: the serial configuration protocol of the Management Card and the store of its settings
 * records (libmerrion.so).
 *
 * Results: 0 success, 1 failure, unless an export says otherwise. Texts are 8-bit and
 * NUL-terminated. The caller owns every buffer that it passes; the library keeps none of the
 * caller's pointers (texts are copied into its own 256-byte buffers).
 *
 * Settings records: Instance (0-248), Enable (the field-enable string), then the fields in field-id
 * order. A text field is the address of a caller buffer (256 bytes wherever the library fills it),
 * a byte field the byte itself.
 *
 * Field-enable string: one mark per field position, then "E". "X" carries (or asks for) the field,
 * any other mark leaves it out, "E" ends the string; a string whose first mark is "E" is an empty
 * record. At most 255 characters.
 */
#ifndef MERRION_H
#define MERRION_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define MERRION_API __attribute__((visibility("default")))
#else
#define MERRION_API
#endif

/* Kind 0, field ids 0-7. VersionText is received only: no Set stores it, no send carries it. */
typedef struct ManufactureSetup {
  unsigned char Instance;
  char* Enable;
  char* Text0;
  char* Text1;
  char* Text2;
  char* Text3;
  char* Text4;
  unsigned char Value5;
  unsigned char Value6;
  char* VersionText;
} ManufactureSetup;

/* Kind 1, field ids 0-9. */
typedef struct ManufactureTestCommand {
  unsigned char Instance;
  char* Enable;
  unsigned char Value0;
  unsigned char Value1;
  unsigned char Value2;
  unsigned char Value3;
  unsigned char Value4;
  unsigned char Value5;
  unsigned char Value6;
  unsigned char Value7;
  unsigned char Value8;
  char* Text9;
} ManufactureTestCommand;

/* Kind 2, field ids 0-18. On/off bytes: 1 on, 0 off. Ports are decimal texts. */
typedef struct NetworkSetup {
  unsigned char Instance;
  char* Enable;
  char* SystemIP;
  char* SubnetMask;
  char* DefaultGateway;
  unsigned char BootpEnabled;
  unsigned char SnmpAccessEnabled;
  unsigned char TelnetAccessEnabled;
  unsigned char WebAccessEnabled;
  unsigned char Spare7;
  unsigned char Spare8;
  char* TelnetPort;
  char* WebPort;
  unsigned char FtpServerAccessEnabled;
  char* FtpServerPort;
  char* Spare13;
  char* Spare14;
  char* Spare15;
  unsigned char Spare16;
  unsigned char Spare17;
  char* Spare18;
} NetworkSetup;

/* Kind 5, field ids 0-15; instance 0 the administrator, instance 1 the device manager.
 * UsePcClock has no field id and never travels: exactly 1 makes ZNIKSetSystemSetup stamp Date
 * ("MM/DD/YYYY") and Time ("HH:MM:SS") from the PC clock. */
typedef struct SystemSetup {
  unsigned char Instance;
  char* Enable;
  char* UserName;
  char* Password;
  unsigned char AutoLogout;
  char* TftpRemoteIP;
  char* FtpRemoteIP;
  char* FtpRemoteUserName;
  char* FtpRemotePassword;
  char* Date;
  char* Time;
  unsigned char UsePcClock;
  unsigned char Authentication;
  char* AuthPhrase;
  char* Filename;
  unsigned char Spare12;
  char* Spare13;
  char* Spare14;
  unsigned char Spare15;
} SystemSetup;

/* Kind 3, part 1: field ids 0-11. Access types: 0x20 read, 0x21 write, 0x22 no access. */
typedef struct SnmpAccess {
  unsigned char Instance;
  char* Enable;
  char* AccessControl1Community;
  char* AccessControl2Community;
  char* AccessControl3Community;
  char* AccessControl4Community;
  char* AccessControl1NMSIP;
  char* AccessControl2NMSIP;
  char* AccessControl3NMSIP;
  char* AccessControl4NMSIP;
  unsigned char AccessControl1AccessType;
  unsigned char AccessControl2AccessType;
  unsigned char AccessControl3AccessType;
  unsigned char AccessControl4AccessType;
} SnmpAccess;

/* Kind 3, part 2: field ids 12-27, mark position = id - 12. */
typedef struct SnmpTrap {
  unsigned char Instance;
  char* Enable;
  char* TrapReceiver1Community;
  char* TrapReceiver2Community;
  char* TrapReceiver3Community;
  char* TrapReceiver4Community;
  char* TrapReceiver1NMSIP;
  char* TrapReceiver2NMSIP;
  char* TrapReceiver3NMSIP;
  char* TrapReceiver4NMSIP;
  unsigned char TrapReceiver1Enabled;
  unsigned char TrapReceiver2Enabled;
  unsigned char TrapReceiver3Enabled;
  unsigned char TrapReceiver4Enabled;
  unsigned char TrapReceiver1AuthTrap;
  unsigned char TrapReceiver2AuthTrap;
  unsigned char TrapReceiver3AuthTrap;
  unsigned char TrapReceiver4AuthTrap;
} SnmpTrap;

/* Kind 3, part 3: field ids 32-34, mark position = id - 32. */
typedef struct SnmpMisc {
  unsigned char Instance;
  char* Enable;
  char* Contact;
  char* Name;
  char* Location;
} SnmpMisc;

/* Kind 4, part 1: field ids 0-7. */
typedef struct DashwellContact {
  unsigned char Instance;
  char* Enable;
  char* Contact1Name;
  char* Contact2Name;
  char* Contact3Name;
  char* Contact4Name;
  unsigned char Contact1ZoneTrap;
  unsigned char Contact2ZoneTrap;
  unsigned char Contact3ZoneTrap;
  unsigned char Contact4ZoneTrap;
} DashwellContact;

/* Kind 4, part 2: field ids 8-23, mark position = id - 8. Thresholds in degrees C or % RH. */
typedef struct DashwellProbe {
  unsigned char Instance;
  char* Enable;
  unsigned char Probe1HighTempThreshold;
  unsigned char Probe2HighTempThreshold;
  unsigned char Probe1LowTempThreshold;
  unsigned char Probe2LowTempThreshold;
  unsigned char Probe1HighHumidityThreshold;
  unsigned char Probe2HighHumidityThreshold;
  unsigned char Probe1LowHumidityThreshold;
  unsigned char Probe2LowHumidityThreshold;
  unsigned char Probe1HighTempTrap;
  unsigned char Probe2HighTempTrap;
  unsigned char Probe1LowTempTrap;
  unsigned char Probe2LowTempTrap;
  unsigned char Probe1HighHumidityTrap;
  unsigned char Probe2HighHumidityTrap;
  unsigned char Probe1LowHumidityTrap;
  unsigned char Probe2LowHumidityTrap;
} DashwellProbe;

/* Kind 6, field ids 0-21. */
typedef struct CorvaneSetup {
  unsigned char Instance;
  char* Enable;
  char* Text0;
  unsigned char Value1;
  char* Text2;
  char* Text3;
  unsigned char Value4;
  unsigned char Value5;
  char* Text6;
  unsigned char Value7;
  char* Text8;
  char* Text9;
  char* Text10;
  char* Text11;
  unsigned char Value12;
  unsigned char Value13;
  char* Text14;
  char* Text15;
  char* Text16;
  unsigned char Value17;
  unsigned char Value18;
  unsigned char Value19;
  unsigned char Value20;
  char* Text21;
} CorvaneSetup;

/* ---- Records: caller to store (Set), store to caller (Get), stored marks (Get...Enable) ----
 *
 * ZNIKSet<Record>: stores the record's Enable string as the instance's field-enable string and
 * copies every field marked "X" into the store; fields not marked keep their stored values.
 * Result 0; 1 (nothing stored) for a null record or Enable, a null or over-long (over 255
 * characters) marked text or Enable, or an Instance above 248. ZNIKSetNetworkSetup and
 * ZNIKSetCorvaneSetup also return 1 when the string has more marks than the record has fields
 * (the record is stored all the same).
 *
 * ZNIKGet<Record>: copies every stored field that the record's Enable string marks "X" into the
 * record (texts into the caller's 256-byte buffers); unmarked fields are left alone. Result 0;
 * 1 (nothing copied) for a null record, Enable or marked text buffer, or an Instance above 248.
 * ZNIKGetManufactureSetup walks the stored marks of the instance instead of the caller's.
 *
 * ZNIKGet<Record>Enable: copies the stored field-enable string with its NUL into the record's
 * Enable buffer (256 bytes). Result 0; 1 for a null record or Enable or an Instance above 248. */
MERRION_API int ZNIKSetManufactureSetup(const ManufactureSetup* record);
MERRION_API int ZNIKGetManufactureSetup(ManufactureSetup* record);
MERRION_API int ZNIKSetManufactureTestCommand(const ManufactureTestCommand* record);
MERRION_API int ZNIKGetManufactureTestCommand(ManufactureTestCommand* record);
MERRION_API int ZNIKSetNetworkSetup(const NetworkSetup* record);
MERRION_API int ZNIKGetNetworkEnable(NetworkSetup* record);
MERRION_API int ZNIKGetNetworkSetup(NetworkSetup* record);
MERRION_API int ZNIKSetSystemSetup(const SystemSetup* record);
MERRION_API int ZNIKGetSystemEnable(SystemSetup* record);
MERRION_API int ZNIKGetSystemSetup(SystemSetup* record);
MERRION_API int ZNIKSetCorvaneSetup(const CorvaneSetup* record);
MERRION_API int ZNIKGetCorvaneEnable(CorvaneSetup* record);
MERRION_API int ZNIKGetCorvaneSetup(CorvaneSetup* record);
MERRION_API int ZNIKSetSnmpAccess(const SnmpAccess* record);
MERRION_API int ZNIKGetSnmpAccessEnable(SnmpAccess* record);
MERRION_API int ZNIKGetSnmpAccess(SnmpAccess* record);
MERRION_API int ZNIKSetSnmpTrap(const SnmpTrap* record);
MERRION_API int ZNIKGetSnmpTrapEnable(SnmpTrap* record);
MERRION_API int ZNIKGetSnmpTrap(SnmpTrap* record);
MERRION_API int ZNIKSetSnmpMisc(const SnmpMisc* record);
MERRION_API int ZNIKGetSnmpMiscEnable(SnmpMisc* record);
MERRION_API int ZNIKGetSnmpMisc(SnmpMisc* record);
MERRION_API int ZNIKSetDashwellContact(const DashwellContact* record);
MERRION_API int ZNIKGetDashwellContactEnable(DashwellContact* record);
MERRION_API int ZNIKGetDashwellContact(DashwellContact* record);
MERRION_API int ZNIKSetDashwellProbe(const DashwellProbe* record);
MERRION_API int ZNIKGetDashwellProbeEnable(DashwellProbe* record);
MERRION_API int ZNIKGetDashwellProbe(DashwellProbe* record);

/* ---- Session ---- */

/* Empties the structure memory (every stored field-enable string becomes 255 "E"; values stay)
 * and closes any open port. The argument is ignored. Always 0. */
MERRION_API int ZNIKInitialize(int ignored);
/* Opens the port ("COM1".."COM4" or a device path) at the baud rate given as decimal text and
 * brings the card's console to its user-name prompt. On 1 the caller still calls ZNIKClose. */
MERRION_API int ZNIKInitializeComport(const char* port, const char* baud);
/* Logs into the console and switches the card to packet mode; 0 once the card acknowledged. */
MERRION_API int ZNIKLoginPacketMode(const char* user_name, const char* password);
/* Ends packet mode (the card returns to its console); 0 once acknowledged within 5 s. */
MERRION_API int ZNIKEndPacketMode(void);
/* Makes the card reboot; 0 once acknowledged within 5 s. */
MERRION_API int ZNIKResetAdapter(void);
/* Closes the port. The argument is ignored. Always 0. */
MERRION_API int ZNIKClose(const char* ignored);
/* Copies "v1.5.1" with its NUL (7 bytes) into the caller's buffer; 1 for a null buffer. */
MERRION_API int ZNIKGetDllVersion(char* buffer);

/* ---- Sending and fetching whole kinds (packet mode) ----
 * A send writes every non-empty instance (0-248) of its kind as a data subpacket and waits for
 * each acknowledgement; a fetch sends a Get request for every non-empty instance and stores each
 * reply in the structure memory. 0 when every exchange succeeded, 1 otherwise. The text argument
 * is ignored. */
MERRION_API int ZNIKManufactureSend(const char* ignored);
MERRION_API int ZNIKManufactureGet(const char* ignored);
MERRION_API int ZNIKManufactureTestSend(const char* ignored);
MERRION_API int ZNIKManufactureTestGet(const char* ignored);
MERRION_API int ZNIKNetworkSend(const char* ignored);
MERRION_API int ZNIKNetworkGet(const char* ignored);
MERRION_API int ZNIKSnmpSend(const char* ignored);
MERRION_API int ZNIKSnmpGet(const char* ignored);
MERRION_API int ZNIKDashwellSend(const char* ignored);
MERRION_API int ZNIKDashwellGet(const char* ignored);
MERRION_API int ZNIKSystemSend(const char* ignored);
MERRION_API int ZNIKSystemGet(const char* ignored);
MERRION_API int ZNIKCorvaneSend(const char* ignored);
MERRION_API int ZNIKCorvaneGet(const char* ignored);

/* ---- Binary configuration file ----
 * Writes the .cfg file of the structure memory at `folder` followed by `name` (`folder` ends in
 * "/" or is empty for the current directory; `name` is also recorded in the file's header). The
 * file is written beside its final name and renamed into place, so a failure leaves an earlier
 * file whole. 0 when the whole file was written, 1 on any failure. Neither buffer is changed. */
MERRION_API int ZNIKSaveBinFile(char* folder, const char* name);

#ifdef __cplusplus
}
#endif

#endif /* MERRION_H */
