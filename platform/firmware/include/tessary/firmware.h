// Firmware-file checks: tells a platform image from an application image, refuses everything else
// with a reason, and hands back the image's name, description and version texts.
//
// Image format (all numbers little-endian). A 128-byte header, then the payload:
//
//   offset  width  content
//   0       4      magic "TFWI"
//   4       2      format version, 1
//   6       2      header size, 128
//   8       4      cookie 0x5A3C0217
//   12      2      module type 0x0302 (the network management card)
//   14      1      image kind: 1 platform, 2 application
//   15      1      zero
//   16      12     name, zero-padded; at most 11 characters, so at least one NUL
//   28      40     description, zero-padded; at most 39 characters
//   68      10     version, zero-padded; at most 9 characters
//   78      2      zero
//   80      4      payload length in bytes
//   84      2      CRC-16/XMODEM (polynomial 0x1021, initial value 0) of the payload
//   86      42     zero (not checked)
//
// The file is exactly header plus payload. A binary configuration file (its header begins
// FF FF 01 00 "QMV001" and holds "ZNIKConfigFile" at offset 22) is recognised as such.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Results of CheckValidFile and FileVersion.
enum {
  kFirmwareUnknownHeader = 3,  // no image magic, an unknown format version or header size, or a
                               // name, description or version field without its terminating NUL
  kFirmwareBadCookie = 4,
  kFirmwareBadModuleType = 5,  // another module type, or an image kind other than 1 or 2
  kFirmwarePlatform = 6,       // a valid platform image
  kFirmwareApplication = 7,    // a valid application image
  kFirmwareConfigFile = 8,     // a binary configuration file
  kFirmwareBadCrc = 9,         // the payload's CRC differs, or bytes follow the stated payload
  kFirmwareOpenFailed = 10,    // the file cannot be opened (missing, no permission, null name)
  kFirmwareReadFailed = 11,    // reading failed, or the file ends inside the header or payload
};

// Sizes of the caller's text buffers, terminator included.
enum { kFirmwareNameSize = 12, kFirmwareDescriptionSize = 40, kFirmwareVersionSize = 10 };

// Checks the image file `fileName` and returns one of the results above. For a valid image (6 or 7)
// it writes the name, description and version as NUL-terminated texts into the caller's buffers
// of 12, 40 and 10 bytes, never more than those sizes; on any other result the buffers are left as
// they were. A null buffer is skipped. The caller owns every buffer.
int CheckValidFile(const char* fileName, char* name, char* description, char* version);

// Checks the image file like CheckValidFile and, for a valid image, writes only its version text
// into the caller's 10-byte buffer `version`. Same results.
int FileVersion(const char* fileName, char* version);

#ifdef __cplusplus
}
#endif
