/* Quillet: the configuration-file parser library (libquillet.so).
 *
 * Reads .ini configuration files against its keyword table, checks every value, logs errors with
 * line numbers into a file the caller names, and hands the parsed records to Merrion, whose
 * structure memory it shares with every other caller in the process.
 *
 * Results: 0 success, 1 failure (ParseIniFile adds 2). Texts are 8-bit and zero-terminated; the
 * caller owns every buffer it passes and Quillet keeps none of its pointers. Not reentrant: one
 * call at a time.
 */
#ifndef QUILLET_H
#define QUILLET_H

#ifdef __cplusplus
extern "C" {
#endif

#define QUILLET_API __attribute__((visibility("default")))

/* Parses the configuration file at iniPath into Quillet's records, writing reports to a log
 * created anew at logPath. 0: no error, and the records were handed to Merrion
 * (SetAllStructures); 1: errors, or the file cannot be read (see the log); 2: the log cannot be
 * created (nothing else happens). Both files are closed on return. Marks of earlier parses stay
 * unless InitialStructures is called first. */
QUILLET_API int ParseIniFile(const char* iniPath, const char* logPath);

/* Resets the field-enable strings of Quillet's records to "nothing marked"; values stay. 0. */
QUILLET_API int InitialStructures(void);

/* Empties Merrion's structure memory (ZNIKInitialize). 0. */
QUILLET_API int InitZNIKStructures(void);

/* Hands Quillet's records to Merrion: network, administrator, device manager, SNMP access, traps,
 * contact/name/location, Dashwell contacts, probes. Merrion copies only the fields marked "X".
 * 1 if Merrion refused the network record, else 0. */
QUILLET_API int SetAllStructures(void);

/* Fills Quillet's records from Merrion's structure memory with fixed request patterns; the
 * patterns become the records' field-enable strings. 0. */
QUILLET_API int GetAllStructures(void);

/* Stores one value in Quillet's records and marks its field: kind 2 network, 3 SNMP, 4 Dashwell,
 * 5 system (instance 0 administrator, 1 device manager). value is a zero-terminated text for text
 * fields (at most 255 characters are kept) or the address of one byte for byte fields; length is
 * not used. 0, also for a field Quillet does not keep (nothing stored or marked); 1 (nothing
 * stored) for a kind other than 2 to 5 or a null value. */
QUILLET_API int putSubPacket(unsigned char kind, unsigned char fieldId, const void* value, int length,
                             unsigned char instance);

/* Copies the version text "v1.0.0" into buffer (at least 7 bytes). 0; 1 for a null buffer. */
QUILLET_API int QuilletGetDllVersion(char* buffer);

#ifdef __cplusplus
}
#endif

#endif /* QUILLET_H */
