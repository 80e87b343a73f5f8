#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "macros/macro_record.h"

// The macro page's editor modes without its window: whether it records, which panel the value
// edit serves, whether a key is being captured and which. The page forwards its clicks and the
// hook's keys here, carries out the steps each transition returns, and draws what it reads back.
// Every capture or recording mix-up the page had came from these modes disagreeing with each
// other, so they live in one place with one writer.

// What the value edit and OK under the event list serve.
enum class MacroValuePanel : uint8_t { kClosed, kKeyChoice, kPauseChoice, kModify };

// The one mode the page is in, for drawing and tests; a capture outranks the panel it serves.
enum class MacroEditorMode : uint8_t { kList, kRecording, kKeyChoice, kPauseChoice, kModify, kCapture };

// The status line under the panel: none, or the index into the page's two prompts.
inline constexpr int kNoMacroPrompt = -1;

// What a transition asks of the page, in order.
enum class MacroEditorStep : uint8_t {
  kEndRecordingSaved,    // the hook stops reporting keys; the recorded events are saved
  kEndRecordingUnsaved,  // the same, nothing saved (the macro is being deleted)
  kStartRecording,       // the event list empties and the hook reports every key
  kCaptureForChoice,     // the hook reports keys to the page (Key choice)
  kCaptureForRow,        // the hook is installed and reports keys to the page (Modify of a key row)
  kKeysOff,              // the hook stops reporting keys
  kStopCapture,          // the hook's capture ends (OK with no row selected)
  kClearValue,           // the value edit empties: a panel opens anew
  kClearValueAndFocus,   // the same, and the edit takes the focus for typing
};
using MacroEditorSteps = std::vector<MacroEditorStep>;

struct MacroRowEdit {
  enum Kind : uint8_t { kInsert, kReplace } kind;
  int row;
  EventItem item;
};

struct MacroOkResult {
  MacroEditorSteps steps;
  std::vector<MacroRowEdit> edits;  // in order, each on the list as the one before left it
  std::optional<int> selection;     // the event row selected afterwards
  bool warnPauseFirst = false;      // a pause cannot start the macro: nothing changes
};

class MacroEditorState {
 public:
  // Record: starts a recording (closing any open panel) or ends and saves the running one.
  // Nothing happens without a macro shown.
  MacroEditorSteps Record(bool macroShown);
  // Insert shows the two choices; nothing else changes.
  void Insert() { insertChoicesShown_ = true; }
  MacroEditorSteps KeyChoice();
  MacroEditorSteps PauseChoice();
  // selectedType: the type of the selected event row, nothing when no row is selected.
  MacroEditorSteps Modify(std::optional<EventItemType> selectedType);
  // OK on the event list `rows` with row `selected` (-1 for none) and the value edit's text.
  MacroOkResult Ok(std::span<const EventItem> rows, int selected, std::u16string_view valueText);
  // Another macro is shown (chosen or made): a running recording is saved to its own macro.
  MacroEditorSteps MacroChanged();
  // The recorded macro is being deleted: its recording ends unsaved.
  MacroEditorSteps MacroDeleted();
  // The page left the screen: a recording is saved, a capture ends; the panels stay.
  MacroEditorSteps PageHidden();
  MacroEditorSteps PageDestroyed();
  // A key the hook reported (auto-repeat already dropped): true when a capture took it,
  // false when it belongs to the recording.
  bool TakeKey(uint32_t key);

  MacroEditorMode Mode() const;
  bool Recording() const { return recording_; }
  bool Capturing() const { return capturing_; }
  uint32_t CapturedKey() const { return capturedKey_; }
  MacroValuePanel ValuePanel() const { return valuePanel_; }
  bool InsertChoicesShown() const { return insertChoicesShown_; }
  bool KeyChoiceChecked() const { return valuePanel_ == MacroValuePanel::kKeyChoice; }
  bool PauseChoiceChecked() const { return valuePanel_ == MacroValuePanel::kPauseChoice; }
  int Prompt() const;
  // Esc in the value edit takes back the typing, except while a key is captured: then Esc is
  // one of the keys.
  bool EscTakesBackValue() const { return !capturing_; }

 private:
  bool PanelOpen() const { return insertChoicesShown_ || valuePanel_ != MacroValuePanel::kClosed; }
  void EndRecording(MacroEditorSteps& steps, bool save);
  void EndCapture(MacroEditorSteps& steps);
  void StartPanelChoice(MacroEditorSteps& steps);
  void ClosePanels();

  bool recording_ = false;
  bool capturing_ = false;
  uint32_t capturedKey_ = 0;
  bool insertChoicesShown_ = false;
  MacroValuePanel valuePanel_ = MacroValuePanel::kClosed;
};
