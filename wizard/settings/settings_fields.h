// How one settings field moves between its page control, its record member and the comparison
// table. Each settings kind describes its fields in a table of FieldBinding rows; the functions
// below walk one row, so the four kinds share one way of filling pages, filling records and
// comparing a card's read-back.
#pragma once

#include <string>

#include "pages/control_spec.h"

namespace tessary::wizard {

class ConfigForm;

// The kind of page control and the conversion used in each direction.
enum class Way {
  kText,        // text box; compared exactly
  kTextNoCase,  // text box; compared without regard to letter case
  kSwitch,      // check box; the card's byte shown through ByteToFlag, compared with the raw byte
  kZone,        // check box; the card's byte shown and compared through ByteToFlag
  kAccess,      // the row's read, write and no-access options (element `index` of each array)
  kThreshold,   // combo box; its text a whole number 0-255, the byte in decimal
  kLogout,      // combo box; auto-logout minutes word and its code
  kAuth,        // combo box "Basic"/"MD5" and its byte; showing it runs the combo's click handler
  kDate,        // text box; compared without regard to case, the next date accepted after midnight
  kTime,        // text box; compared as a time of day with a small allowance
};

// One field, apart from the record member it belongs to.
struct FieldSpec {
  int mark;             // position of its mark in the field-enable string, from 0
  Way way;
  const char* control;  // page control (the read options' array for kAccess)
  int index;            // element number, kSingle for a single control
  const char* list;     // selection list of page 15 and the item a read selects
  int item;
  const char* label;    // label of the comparison table; null: never compared
};

// The record member of a field: a text or a byte.
struct FieldValue {
  std::string* text = nullptr;
  unsigned char* byte = nullptr;
};

// A row of a kind's table: the field and its member in record type W.
template <class W>
struct FieldBinding {
  FieldSpec spec;
  std::string W::*text = nullptr;
  unsigned char W::*byte = nullptr;

  FieldValue In(W& record) const {
    return text ? FieldValue{.text = &(record.*text)} : FieldValue{.byte = &(record.*byte)};
  }
};

// True when the mark at `mark` is "X", letter case ignored.
bool Marked(const std::string& enable, int mark);

// Sets the field's page control from the record member and selects its list item.
void ShowField(ConfigForm& f, const FieldSpec& spec, const FieldValue& value);
// The two halves of ShowField: the control alone, and the list item alone.
void ShowValue(ConfigForm& f, const FieldSpec& spec, const FieldValue& value);
void SelectItem(ConfigForm& f, const FieldSpec& spec);

// Copies the page control into the record member; false when the page's text cannot become the
// member (a threshold that is not a whole number 0-255).
bool TakeField(ConfigForm& f, const FieldSpec& spec, const FieldValue& value);

// Compares the page control with the card's value in the record member; on a difference enters it
// in the comparison table and returns true. `card_time` is the card's time text, used by kDate.
bool CompareField(ConfigForm& f, const FieldSpec& spec, const FieldValue& card,
                  const std::string& card_time = std::string());

// Every row of a table whose mark is "X" in `enable`, in table order.
template <class W, size_t N>
void ShowMarked(ConfigForm& f, const FieldBinding<W> (&table)[N], W& record) {
  for (const FieldBinding<W>& row : table)
    if (Marked(record.Enable, row.spec.mark)) ShowField(f, row.spec, row.In(record));
}

template <class W, size_t N>
bool TakeAll(ConfigForm& f, const FieldBinding<W> (&table)[N], W& record) {
  bool ok = true;
  for (const FieldBinding<W>& row : table) ok = TakeField(f, row.spec, row.In(record)) && ok;
  return ok;
}

// Compares every marked row; true when any differed.
template <class W, size_t N>
bool CompareMarked(ConfigForm& f, const FieldBinding<W> (&table)[N], W& record,
                   const std::string& card_time = std::string()) {
  bool differs = false;
  for (const FieldBinding<W>& row : table)
    if (Marked(record.Enable, row.spec.mark) && row.spec.label != nullptr)
      differs = CompareField(f, row.spec, row.In(record), card_time) || differs;
  return differs;
}

// A library result as the wizard reads it: exactly 1 is a failure.
inline bool Failed(int result) { return result == 1; }

}  // namespace tessary::wizard
