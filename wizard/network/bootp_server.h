// The wizard's side of the BOOTP server: the requester table, draining requests, offering a card
// and answering one. The only code of the wizard that calls Tarnwell besides start-up and Close.
#pragma once

#include <string>

#include "network/bootp_table.h"

namespace tessary::wizard {

class ConfigForm;

// The requester table (one server per process, so one table too).
BootpTable& Requesters();

// Drains requests for a tenth of a second on the monotonic clock. 0 when the last pass kept a new
// card (newEntry names the last new entry), 1 otherwise or when Poll failed (after its message,
// shown with the discovery timer stopped so that boxes never stack).
int PollBootpRequests(ConfigForm& f, int& newEntry);
// Makes the newest card that may be offered the answer dialog's card: 0, or 1 when there is none.
// The card list's choice is left alone.
int OfferNextCard(ConfigForm& f);
// The card offered last when it is still found and unanswered; else -1.
int OfferedBootpEntry();
// The entry the list's Tag names (the card chosen on the BOOTP pages) when it is a found,
// unanswered card; else -1.
int TaggedBootpEntry(ConfigForm& f);
// An address a card may be given: a dotted quad that is not 0.0.0.0.
bool UsableBootpAddress(const std::string& text);
// The report lines of an answered card, with a note line (when not empty) before the dashes line.
std::string ReplyLog(int entry, bool withDescription, const std::string& note = "");
// "Found n unconfigured Management Card(s)..." on page 23.
void ShowFoundCount(ConfigForm& f, int n);

// Handlers of the timers and page controls (network/bootp_pages.cpp).
void UpdateTimer_Timer(ConfigForm& f);
void TextTimer_Timer(ConfigForm& f);
void cmdBootpConfig_Click(ConfigForm& f);
void BootpMacAddr_Click(ConfigForm& f);
void BootpTCPIP_Change(ConfigForm& f, int Index);
void SendDescription_Click(ConfigForm& f);
// Page 23's three address boxes into the entry.
void CopyBootpAddresses(ConfigForm& f, int entry);
// While page 23 is up: Next on exactly when the chosen card is still waiting and the three boxes
// hold usable addresses. On any other page Next is left alone.
void NextByBootpChoice(ConfigForm& f);
// The list's choice after a card left the list: a choice whose card left is cleared (and Next on
// page 23 goes off); no other card is chosen in its place, and no entry gets the pages' values.
void KeepBootpChoice(ConfigForm& f);
// After `entry` was added to the list: a list that grew from none to one shows that card and names
// it, its entry's addresses shown in page 23's boxes and Next set by them; the pages' values go to
// no card. Not on page 26, where the list is not seen.
void ShowFirstBootpCard(ConfigForm& f, int entry);

}  // namespace tessary::wizard
