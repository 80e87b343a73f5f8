#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "macros/macro_editor_state.h"

namespace {

// The event list every OK works on: A pressed and released, a pause, B pressed and released.
const std::vector<EventItem> kRows = {
    MakeEventItem(kItemPress, 'A'), MakeEventItem(kItemRelease, 'A'), MakeEventItem(kItemPause, 100),
    MakeEventItem(kItemPress, 'B'), MakeEventItem(kItemRelease, 'B'),
};

const char* StepName(MacroEditorStep step) {
  switch (step) {
    case MacroEditorStep::kEndRecordingSaved: return "end-saved";
    case MacroEditorStep::kEndRecordingUnsaved: return "end-unsaved";
    case MacroEditorStep::kStartRecording: return "start";
    case MacroEditorStep::kCaptureForChoice: return "capture-choice";
    case MacroEditorStep::kCaptureForRow: return "capture-row";
    case MacroEditorStep::kKeysOff: return "keys-off";
    case MacroEditorStep::kStopCapture: return "stop-capture";
    case MacroEditorStep::kClearValue: return "clear";
    case MacroEditorStep::kClearValueAndFocus: return "clear+focus";
  }
  return "?";
}

std::string RowText(const EventItem& item) {
  const char* sign = item.type == kItemPress ? "+" : item.type == kItemRelease ? "-" : "p";
  return sign + (item.type == kItemPause ? std::to_string(item.value) : std::string(1, static_cast<char>(item.value)));
}

// Plays one action of the little script language of the table and returns what it asked for:
//   record | record-none (no macro shown) | insert | key | pause | modify@N (N = -1: no row)
//   hit:C (the hook reports key C) | ok@N or ok@N=TEXT | changed | deleted | hidden | destroyed
std::string Play(MacroEditorState& state, const std::string& action) {
  MacroEditorSteps steps;
  std::string extra;
  if (action == "record") {
    steps = state.Record(true);
  } else if (action == "record-none") {
    steps = state.Record(false);
  } else if (action == "insert") {
    state.Insert();
  } else if (action == "key") {
    steps = state.KeyChoice();
  } else if (action == "pause") {
    steps = state.PauseChoice();
  } else if (action.starts_with("modify@")) {
    const int row = std::stoi(action.substr(7));
    steps = state.Modify(row < 0 ? std::nullopt : std::optional(static_cast<EventItemType>(kRows[row].type)));
  } else if (action.starts_with("hit:")) {
    extra = state.TakeKey(static_cast<uint8_t>(action[4])) ? "captured" : "recorded";
  } else if (action.starts_with("ok@")) {
    const std::size_t equals = action.find('=');
    const int row = std::stoi(action.substr(3, equals - 3));
    const std::string typed = equals == std::string::npos ? "" : action.substr(equals + 1);
    const MacroOkResult ok = state.Ok(kRows, row, std::u16string(typed.begin(), typed.end()));
    steps = ok.steps;
    for (const MacroRowEdit& edit : ok.edits)
      extra += (edit.kind == MacroRowEdit::kInsert ? " ins" : " rep") + std::to_string(edit.row) + ":" + RowText(edit.item);
    if (ok.selection) extra += " sel" + std::to_string(*ok.selection);
    if (ok.warnPauseFirst) extra += " warn";
    if (!extra.empty()) extra.erase(0, 1);
  } else if (action == "changed") {
    steps = state.MacroChanged();
  } else if (action == "deleted") {
    steps = state.MacroDeleted();
  } else if (action == "hidden") {
    steps = state.PageHidden();
  } else if (action == "destroyed") {
    steps = state.PageDestroyed();
  } else {
    ADD_FAILURE() << "unknown action " << action;
  }
  std::string text;
  for (MacroEditorStep step : steps) text += std::string(text.empty() ? "" : " ") + StepName(step);
  if (!extra.empty()) text += (text.empty() ? "" : " ") + extra;
  return text;
}

std::string Describe(const MacroEditorState& state) {
  static const char* const kModes[] = {"list", "recording", "key-choice", "pause-choice", "modify", "capture"};
  static const char* const kPanels[] = {"closed", "key", "pause", "modify"};
  std::string text = kModes[static_cast<int>(state.Mode())];
  text += std::string(" panel=") + kPanels[static_cast<int>(state.ValuePanel())];
  if (state.InsertChoicesShown()) text += " choices";
  if (state.Recording() && state.Mode() != MacroEditorMode::kRecording) text += " recording";
  if (state.CapturedKey() != 0) text += std::string(" key=") + static_cast<char>(state.CapturedKey());
  return text;
}

struct Row {
  const char* name;
  const char* script;     // actions, space-separated, from a fresh page
  const char* lastAsked;  // what the last action asked for
  const char* after;      // the state it leaves
};

const Row kTable[] = {
    // Recording.
    {"record starts", "record", "start", "recording panel=closed"},
    {"record again stops and saves", "record record", "end-saved", "list panel=closed"},
    {"no macro shown: nothing", "record-none", "", "list panel=closed"},
    {"a recorded key is no capture", "record hit:A", "recorded", "recording panel=closed"},
    // Record takes the keys from an open panel, its capture ended first.
    {"record closes a capturing key choice", "insert key hit:A record", "keys-off start", "recording panel=closed"},
    {"record closes a capturing modify", "modify@0 record", "keys-off start", "recording panel=closed"},
    {"record closes a pause panel", "insert pause record", "start", "recording panel=closed"},
    {"record closes the choices alone", "insert record", "start", "recording panel=closed"},
    {"insert leaves a recording running", "record insert", "", "recording panel=closed choices"},
    // A panel choice ends a running recording first, saving it.
    {"key choice ends a recording", "record insert key", "end-saved clear capture-choice", "capture panel=key choices"},
    {"pause choice ends a recording", "record insert pause", "end-saved clear+focus keys-off",
     "pause-choice panel=pause choices"},
    {"modify ends a recording", "record modify@3", "end-saved clear+focus capture-row", "capture panel=modify"},
    // Each choice starts with no captured key.
    {"key choice captures", "insert key hit:C", "captured", "capture panel=key choices key=C"},
    {"key choice again forgets the key", "insert key hit:C key", "clear capture-choice", "capture panel=key choices"},
    {"pause choice forgets the key", "insert key hit:C pause", "clear+focus keys-off", "pause-choice panel=pause choices"},
    {"modify forgets the key", "insert key hit:C modify@0", "keys-off clear+focus capture-row", "capture panel=modify"},
    {"key captured for a choice never lands in modify's OK", "insert key hit:C modify@0 ok@0", "keys-off",
     "list panel=closed"},
    // Modify: a key row captures, a pause row takes digits, no row waits.
    {"modify of a pause row captures nothing", "modify@2", "clear+focus", "modify panel=modify"},
    {"modify without a row captures nothing", "modify@-1", "clear+focus", "modify panel=modify"},
    {"modify hides the insert choices", "insert key modify@2", "keys-off clear+focus", "modify panel=modify"},
    {"modify of a key row replaces it", "modify@0 hit:C ok@0", "keys-off rep0:+C", "list panel=closed"},
    {"modify keeps a release a release", "modify@4 hit:C ok@4", "keys-off rep4:-C", "list panel=closed"},
    {"modify of a key row without a key keeps it", "modify@0 ok@0", "keys-off", "list panel=closed"},
    {"modify of a pause row", "modify@2 ok@2=250", "rep2:p250", "list panel=closed"},
    {"modify of a pause row with no number keeps it", "modify@2 ok@2=x", "", "list panel=closed"},
    {"modify of a pause row caps at 24 bits", "modify@2 ok@2=99999999", "rep2:p16777215", "list panel=closed"},
    {"modify's OK without a row keeps the panel", "modify@-1 ok@-1", "", "modify panel=modify"},
    // A key row's capture ends when another row, a pause, is OK'd meanwhile.
    {"capture of a key row ends on a pause row's OK", "modify@0 ok@2=250", "keys-off rep2:p250", "list panel=closed"},
    // A choice left open in the insert panel does not turn Modify's OK into an insert.
    {"insert opened after modify: OK still modifies", "modify@0 insert hit:C ok@0", "keys-off rep0:+C",
     "list panel=closed choices"},
    {"key choice after modify: OK inserts", "modify@2 insert key hit:C ok@1", "keys-off ins1:+C ins2:-C sel3",
     "list panel=closed"},
    // Key choice's OK.
    {"key choice inserts a press and a release", "insert key hit:C ok@3", "keys-off ins3:+C ins4:-C sel5",
     "list panel=closed"},
    {"key choice without a key inserts nothing", "insert key ok@3", "keys-off", "list panel=closed"},
    {"key choice without a row stops the capture", "insert key hit:C ok@-1", "stop-capture", "list panel=closed"},
    // Pause choice's OK.
    {"pause choice cannot start the macro", "insert pause ok@0=50", "warn", "pause-choice panel=pause choices"},
    {"pause choice merges into the pause above", "insert pause ok@3=50", "rep2:p150 sel3", "list panel=closed"},
    {"pause choice inserts a new pause", "insert pause ok@1=50", "ins1:p50 sel2", "list panel=closed"},
    {"pause choice: empty inserts a zero pause", "insert pause ok@1", "ins1:p0 sel2", "list panel=closed"},
    {"pause choice: no number changes nothing", "insert pause ok@1=x", "", "list panel=closed"},
    // The page's own events.
    {"another macro saves a recording", "record changed", "end-saved", "list panel=closed"},
    {"another macro: nothing to end", "changed", "", "list panel=closed"},
    {"deleting the macro drops its recording", "record deleted", "end-unsaved", "list panel=closed"},
    {"hidden page saves a recording", "record hidden", "end-saved", "list panel=closed"},
    {"hidden page ends a capture, panel stays", "insert key hit:C hidden", "keys-off", "key-choice panel=key choices key=C"},
    {"hidden page with a pause panel asks nothing", "insert pause hidden", "", "pause-choice panel=pause choices"},
    {"destroyed page: keys off always", "destroyed", "keys-off", "list panel=closed"},
    {"destroyed page saves a recording", "record destroyed", "end-saved keys-off", "list panel=closed"},
    {"after a hidden capture a key is no capture", "insert key hidden hit:C", "recorded", "key-choice panel=key choices"},
};

TEST(MacroEditorState, Transitions) {
  for (const Row& row : kTable) {
    MacroEditorState state;
    std::istringstream script(row.script);
    std::string action;
    std::string asked;
    while (script >> action) asked = Play(state, action);
    EXPECT_EQ(asked, row.lastAsked) << row.name;
    EXPECT_EQ(Describe(state), row.after) << row.name;
  }
}

// Only the page's capture flag decides whether its message filter drops keystrokes and
// whether Esc in the value edit is a key; both must follow every way a capture ends.
TEST(MacroEditorState, CaptureAndEscAgreeThroughEveryEnd) {
  const char* const kEnds[] = {"record", "pause", "modify@2", "ok@1", "hidden", "destroyed"};
  for (const char* end : kEnds) {
    MacroEditorState state;
    Play(state, "insert");
    Play(state, "key");
    EXPECT_TRUE(state.Capturing());
    EXPECT_FALSE(state.EscTakesBackValue());
    Play(state, end);
    EXPECT_FALSE(state.Capturing()) << end;
    EXPECT_TRUE(state.EscTakesBackValue()) << end;
    EXPECT_EQ(Play(state, "hit:C"), "recorded") << end;
  }
}

TEST(MacroEditorState, PromptFollowsThePanel) {
  MacroEditorState state;
  EXPECT_EQ(state.Prompt(), kNoMacroPrompt);
  Play(state, "insert");
  EXPECT_EQ(state.Prompt(), kNoMacroPrompt);
  Play(state, "key");
  EXPECT_EQ(state.Prompt(), 0);
  EXPECT_TRUE(state.KeyChoiceChecked());
  Play(state, "pause");
  EXPECT_EQ(state.Prompt(), 1);
  EXPECT_TRUE(state.PauseChoiceChecked());
  EXPECT_FALSE(state.KeyChoiceChecked());
  Play(state, "modify@2");
  EXPECT_EQ(state.Prompt(), 0);
  EXPECT_FALSE(state.PauseChoiceChecked());
  Play(state, "ok@2=5");
  EXPECT_EQ(state.Prompt(), kNoMacroPrompt);
}

}  // namespace
