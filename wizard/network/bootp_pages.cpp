// The search for unconfigured cards on the main form: the discovery and hint timers, the welcome
// page's Found button and the handlers of the BOOTP pages 23 and 26.
#include <array>

#include "app/binding.h"
#include "app/gorlan.h"
#include "forms/bootp_config_form.h"
#include "forms/config_form.h"
#include "forms/procedures.h"
#include "network/bootp_server.h"

namespace tessary::wizard {

namespace {

using forms::CheckBox;
using forms::CommandButton;
using forms::ComboBox;
using forms::Label;
using forms::TextBox;
using forms::Timer;

constexpr char kSearching[] = "Searching for Management Cards that have unconfigured network settings...";

// The hints under the welcome page's search status line, by SearchTextStep; each names the next.
struct Hint {
  const char* text;
  int next;
};
constexpr std::array<Hint, 6> kHints = {{
    {kSearching, 1},
    {"This may take up to two minutes. Please wait...", 2},
    {"Hint: Some software firewalls must temporarily be disabled for searching to work.", 3},
    {"Hint: You can press the Management Card reset button to speed the search.", 4},
    {"If you haven't installed your Management Card, do so now...", 5},
    {"Carefully follow the instructions in your installation or quick-start documentation.", 0},
}};

// Controls switched together with the card list of page 23, and with the description of page 26.
struct Switched {
  const char* name;
  int index;
};
constexpr Switched kListControls[] = {{"BootpMacAddr", kSingle}, {"BootpTCPIP", 0}, {"BootpTCPIP", 1},
                                      {"BootpTCPIP", 2},         {"Frame", 11},     {"Label", 23},
                                      {"Label", 44},             {"Label", 45},     {"Label", 47},
                                      {"Label", 58}};
constexpr Switched kDescriptionControls[] = {{"Description", 0}, {"Description", 1}, {"Description", 2},
                                             {"Frame", 20},      {"Label", 51},       {"Label", 56},
                                             {"Label", 49}};

template <size_t N>
void SetEnabled(ConfigForm& f, const Switched (&controls)[N], bool value) {
  for (const Switched& c : controls) f.Find(c.name, c.index)->SetEnabled(value);
}

// Shows the answer dialog for the card offered last, its hardware address in the dialog (also when
// the Found button reopens it after the dialog was closed).
void OpenDialog(ConfigForm& f) {
  BootpConfig& dialog = f.gorlan().bootp_config();
  dialog.Load();
  int entry = OfferedBootpEntry();
  if (entry >= 0) dialog.Get<Label>("BootpMac").SetCaption(Requesters()[entry].CardMac);
  dialog.Show();
  f.SetEnabled(false);
}

bool AnswerDialogOpen(ConfigForm& f) { return f.gorlan().bootp_config().loaded(); }

void CopyDescription(ConfigForm& f, int entry) {
  Requester& r = Requesters()[entry];
  r.CardName = CapDescription(f.Get<TextBox>("Description", 0).text());
  r.CardContact = CapDescription(f.Get<TextBox>("Description", 1).text());
  r.CardLocation = CapDescription(f.Get<TextBox>("Description", 2).text());
}

}  // namespace

void UpdateTimer_Timer(ConfigForm& f) {
  int newEntry = 0;
  auto& timer = f.Get<Timer>("UpdateTimer");
  // A card is offered only while no other is being answered.
  if (PollBootpRequests(f, newEntry) != 0 && f.loaded() && !AnswerDialogOpen(f)) {
    if (f.state.CurrentPage == 0) {
      if (OfferNextCard(f) == 0) {
        f.app().Beep();
        f.Get<Timer>("TextTimer").SetEnabled(false);
        f.Get<Label>("Label", 83).SetCaption("Found an unconfigured Management Card.");
        auto& found = f.Get<CommandButton>("cmdBootpConfig");
        found.SetVisible(true);
        f.Find("Frame1")->SetVisible(false);
        found.SetEnabled(true);
        found.SetTabIndex(0);
        found.SetDefault(true);
        found.SetFocus();
        timer.SetEnabled(false);
        OpenDialog(f);
      }
    } else if (f.window_state() == forms::WindowState::kMinimized) {
      if (OfferNextCard(f) == 0) {
        timer.SetEnabled(false);
        f.app().Beep();
        OpenDialog(f);
      }
    } else if (f.state.RemoteExpressMode) {
      if (OfferNextCard(f) == 0 && f.PageFrame(24).visible() &&
          f.Get<CommandButton>("NextButton").tag() != "True") {
        f.state.CurrentPage = 0;
        f.PageFrame(0).SetVisible(true);
        f.PageFrame(24).SetVisible(false);
        f.Get<CommandButton>("BackButton").SetEnabled(false);
        f.Wait(0.5);
        if (!f.loaded()) return;
        timer.SetEnabled(false);
        f.app().Beep();
        OpenDialog(f);
      }
    }
  }
  if (f.loaded()) ShowFoundCount(f, f.Get<ComboBox>("BootpMacAddr").ListCount());
}

void TextTimer_Timer(ConfigForm& f) {
  int step = f.state.SearchTextStep;
  const Hint& hint = step >= 0 && step < static_cast<int>(kHints.size()) ? kHints[step] : kHints[0];
  f.Get<Label>("Label", 83).SetCaption(hint.text);
  f.state.SearchTextStep = hint.next;
}

void cmdBootpConfig_Click(ConfigForm& f) {
  f.Get<Timer>("UpdateTimer").SetEnabled(false);
  OpenDialog(f);
}

void BootpMacAddr_Click(ConfigForm& f) {
  auto& list = f.Get<ComboBox>("BootpMacAddr");
  int entry = Requesters().AtListPosition(list.list_index());
  if (entry < 0) {
    // The position names no card still waiting: nothing may be answered from it.
    list.SetTag("");
    NextByBootpChoice(f);
    return;
  }
  list.SetTag(std::to_string(entry));
  CopyBootpAddresses(f, entry);
  CopyDescription(f, entry);
  NextByBootpChoice(f);
}

void BootpTCPIP_Change(ConfigForm& f, int) {
  int entry = TaggedBootpEntry(f);
  if (entry >= 0) CopyBootpAddresses(f, entry);
  NextByBootpChoice(f);
}

void NextByBootpChoice(ConfigForm& f) {
  // Next is page 23's only while it is up: the boxes may be filled while another page owns it.
  if (f.state.CurrentPage != 23) return;
  bool usable = TaggedBootpEntry(f) >= 0;
  for (int i = 0; i < 3 && usable; ++i) usable = UsableBootpAddress(f.Get<TextBox>("BootpTCPIP", i).text());
  f.Get<CommandButton>("NextButton").SetEnabled(usable);
}

void CopyBootpAddresses(ConfigForm& f, int entry) {
  Requester& r = Requesters()[entry];
  r.CardIp = f.Get<TextBox>("BootpTCPIP", 0).text();
  r.CardMask = f.Get<TextBox>("BootpTCPIP", 1).text();
  r.CardGateway = f.Get<TextBox>("BootpTCPIP", 2).text();
}

void KeepBootpChoice(ConfigForm& f) {
  auto& list = f.Get<ComboBox>("BootpMacAddr");
  if (TaggedBootpEntry(f) >= 0) return;
  // The chosen card has gone: what the pages hold was typed for it and goes to no other card. The
  // cards left stay listed, none chosen, until the person chooses one.
  bool chosen = !list.tag().empty();
  list.SetTag("");
  list.SetText("");
  if (chosen) NextByBootpChoice(f);  // Next goes off
}

void ShowFirstBootpCard(ConfigForm& f, int entry) {
  auto& list = f.Get<ComboBox>("BootpMacAddr");
  if (list.ListCount() != 1) return;
  EnableBootpList(f, true);
  // Page 26 does not show the list: a card chosen there unseen would get what was typed for another.
  if (f.state.CurrentPage == 26 || !Requesters().Live(entry)) return;
  // Chosen by the wizard, not by the person: the boxes show what the card's entry holds, never what
  // was typed before it was listed (for a card that has gone, or for none). They are filled while
  // no card is named, so that their change handler writes into no entry; named and shown without
  // its Click, the card keeps its own values until the person types.
  list.SetTag("");
  const Requester& card = Requesters()[entry];
  const std::string held[] = {card.CardIp, card.CardMask, card.CardGateway};
  for (int i = 0; i < 3; ++i) f.Get<TextBox>("BootpTCPIP", i).SetText(held[i]);
  list.SetTag(std::to_string(entry));
  list.SetText(list.List(0));
  NextByBootpChoice(f);
}

void Description_Change(ConfigForm& f, int) {
  int entry = TaggedBootpEntry(f);
  if (entry >= 0) CopyDescription(f, entry);
}

void SendDescription_Click(ConfigForm& f) {
  bool on = f.Get<CheckBox>("SendDescription").value() == CheckBox::kChecked;
  int entry = TaggedBootpEntry(f);
  if (entry >= 0) Requesters()[entry].SendDescriptionFlag = on;
  EnableBootpDescription(f, on);
}

void EnableBootpList(ConfigForm& f, bool value) { SetEnabled(f, kListControls, value); }

void EnableBootpDescription(ConfigForm& f, bool value) { SetEnabled(f, kDescriptionControls, value); }

void AttachBootpHandlers(ConfigForm& f) {
  f.Get<Timer>("UpdateTimer").On(forms::Event::kTimer, [&f] { UpdateTimer_Timer(f); });
  f.Get<Timer>("TextTimer").On(forms::Event::kTimer, [&f] { TextTimer_Timer(f); });
  f.Get<CommandButton>("cmdBootpConfig").On(forms::Event::kClick, [&f] { cmdBootpConfig_Click(f); });
  f.Get<ComboBox>("BootpMacAddr").On(forms::Event::kClick, [&f] { BootpMacAddr_Click(f); });
  f.Array<TextBox>("BootpTCPIP").On(forms::Event::kChange, [&f](int index) { BootpTCPIP_Change(f, index); });
  f.Array<TextBox>("Description").On(forms::Event::kChange, [&f](int index) { Description_Change(f, index); });
  for (int i = 0; i < 3; ++i) f.Get<TextBox>("Description", i).SetMaxLength(kDescriptionMaxLength);
  f.Get<CheckBox>("SendDescription").On(forms::Event::kClick, [&f] { SendDescription_Click(f); });
}

}  // namespace tessary::wizard
