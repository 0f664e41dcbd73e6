/*
 * Carries out the side effects of the grammar's actions on one ParseContext. Error reports go
 * through the Reporter. A checked value waits in pending_ until commit writes it to the records or
 * drop discards it.
 */
#include "parser.hpp"

namespace quillet {

void ParseContext::keyReport(const KeywordRow* key, const char* message) {
  reporter.setKey(key->name);
  report(message);
}

void ParseContext::unknownKey(TokenText word) {
  reporter.setValue(word.view());
  ++errors;
  report("unknown key, may be under wrong section");
}

// Counts the error but writes nothing yet; the key and value stay buffered until the keyReport
// that follows prints them as "key = value".
void ParseContext::refuse(const KeywordRow* key, TokenText value) {
  reporter.setKey(key->name);
  reporter.setValue(value.view());
  ++errors;
}

void ParseContext::storeText(const KeywordRow* key, TokenText text) {
  // A later store on the same line replaces this one, so only the last checked value of a line can
  // be committed.
  pending_ = Pending{key, true, text, 0};
}

void ParseContext::storeByte(const KeywordRow* key, std::uint8_t value) {
  pending_ = Pending{key, false, TokenText{nullptr, 0}, value};
}

// Runs at the line feed; with nothing pending it does nothing, and after writing it clears
// pending_ so the value cannot be stored twice.
void ParseContext::commit() {
  const KeywordRow* key = pending_.key;
  if (key == nullptr) return;
  if (pending_.isText) {
    records_.putText(key->record, key->fieldId, key->instance, pending_.text.view());
  } else {
    records_.putByte(key->record, key->fieldId, key->instance, pending_.byte);
  }
  drop();
}

int parseText(std::string_view text, std::FILE* log, Records& records, int& errors) {
  ParseContext context(text, log, records);
  int result = runGrammar(context);
  errors = context.errors;
  return result;
}

}  // namespace quillet
