#include "macros/macro_editor_state.h"

#include "macros/macro_page_rules.h"

namespace {

bool IsKeyRow(uint8_t type) { return type == kItemPress || type == kItemRelease; }

}  // namespace

void MacroEditorState::EndRecording(MacroEditorSteps& steps, bool save) {
  if (!recording_) return;
  steps.push_back(save ? MacroEditorStep::kEndRecordingSaved : MacroEditorStep::kEndRecordingUnsaved);
  recording_ = false;
}

void MacroEditorState::EndCapture(MacroEditorSteps& steps) {
  if (capturing_) steps.push_back(MacroEditorStep::kKeysOff);
  capturing_ = false;
}

// Key choice, Pause choice and Modify take the keyboard for the panel: a recording ends first
// (saved), and no key captured before counts.
void MacroEditorState::StartPanelChoice(MacroEditorSteps& steps) {
  EndRecording(steps, true);
  capturedKey_ = 0;
}

void MacroEditorState::ClosePanels() {
  insertChoicesShown_ = false;
  valuePanel_ = MacroValuePanel::kClosed;
  capturedKey_ = 0;
}

MacroEditorSteps MacroEditorState::Record(bool macroShown) {
  MacroEditorSteps steps;
  if (!macroShown) return steps;
  if (recording_) {
    EndRecording(steps, true);
    return steps;
  }
  // The keys belong to the recording from now on: a panel that captures one would take them.
  if (PanelOpen()) {
    EndCapture(steps);
    ClosePanels();
  }
  steps.push_back(MacroEditorStep::kStartRecording);
  recording_ = true;
  return steps;
}

MacroEditorSteps MacroEditorState::KeyChoice() {
  MacroEditorSteps steps;
  StartPanelChoice(steps);
  valuePanel_ = MacroValuePanel::kKeyChoice;
  steps.push_back(MacroEditorStep::kClearValue);
  steps.push_back(MacroEditorStep::kCaptureForChoice);
  capturing_ = true;
  return steps;
}

MacroEditorSteps MacroEditorState::PauseChoice() {
  MacroEditorSteps steps;
  StartPanelChoice(steps);
  valuePanel_ = MacroValuePanel::kPauseChoice;
  steps.push_back(MacroEditorStep::kClearValueAndFocus);
  // Off whether or not this page switched it on: the digits typed now are no key.
  steps.push_back(MacroEditorStep::kKeysOff);
  capturing_ = false;
  return steps;
}

MacroEditorSteps MacroEditorState::Modify(std::optional<EventItemType> selectedType) {
  MacroEditorSteps steps;
  StartPanelChoice(steps);
  // The value panel now belongs to Modify: a choice left open in the insert panel must not
  // turn the OK into an insert, and a key choice's capture ends.
  valuePanel_ = MacroValuePanel::kModify;
  EndCapture(steps);
  insertChoicesShown_ = false;
  steps.push_back(MacroEditorStep::kClearValueAndFocus);
  if (selectedType && IsKeyRow(*selectedType)) {
    steps.push_back(MacroEditorStep::kCaptureForRow);
    capturing_ = true;
  }
  return steps;
}

MacroOkResult MacroEditorState::Ok(std::span<const EventItem> rows, int selected, std::u16string_view valueText) {
  MacroOkResult result;
  const bool rowValid = selected >= 0 && static_cast<std::size_t>(selected) < rows.size();
  if (valuePanel_ == MacroValuePanel::kModify) {
    // Without a row the panel stays open for one to be chosen.
    if (rowValid) {
      // The capture of a key row ends also when another row, a pause, was chosen meanwhile.
      EndCapture(result.steps);
      const EventItem& row = rows[static_cast<std::size_t>(selected)];
      if (IsKeyRow(row.type)) {
        if (capturedKey_ != 0)
          result.edits.push_back(
              {MacroRowEdit::kReplace, selected, MakeEventItem(static_cast<EventItemType>(row.type), capturedKey_)});
      } else if (row.type == kItemPause) {
        if (const auto typed = ParsePauseText(valueText, false))
          result.edits.push_back({MacroRowEdit::kReplace, selected, MakeEventItem(kItemPause, ModifiedPauseValue(*typed))});
      }
      valuePanel_ = MacroValuePanel::kClosed;
    }
  } else if (valuePanel_ == MacroValuePanel::kPauseChoice && selected == 0) {
    result.warnPauseFirst = true;
  } else {
    if (!rowValid) {
      result.steps.push_back(MacroEditorStep::kStopCapture);
    } else if (valuePanel_ == MacroValuePanel::kKeyChoice) {
      result.steps.push_back(MacroEditorStep::kKeysOff);
      if (capturedKey_ != 0) {
        result.edits.push_back({MacroRowEdit::kInsert, selected, MakeEventItem(kItemPress, capturedKey_)});
        result.edits.push_back({MacroRowEdit::kInsert, selected + 1, MakeEventItem(kItemRelease, capturedKey_)});
        result.selection = selected + 2;
      }
    } else if (valuePanel_ == MacroValuePanel::kPauseChoice) {
      if (const auto typed = ParsePauseText(valueText, true)) {
        const PauseInsert plan = PlanPauseInsert(rows, selected, *typed);
        const EventItem item = MakeEventItem(kItemPause, plan.value);
        if (plan.kind == PauseInsert::kInsertRow) {
          result.edits.push_back({MacroRowEdit::kInsert, plan.row, item});
          result.selection = selected + 1;
        } else {
          result.edits.push_back({MacroRowEdit::kReplace, plan.row, item});
          result.selection = selected;
        }
      }
    }
    capturing_ = false;
    insertChoicesShown_ = false;
    valuePanel_ = MacroValuePanel::kClosed;
  }
  capturedKey_ = 0;
  return result;
}

MacroEditorSteps MacroEditorState::MacroChanged() {
  MacroEditorSteps steps;
  EndRecording(steps, true);
  return steps;
}

MacroEditorSteps MacroEditorState::MacroDeleted() {
  MacroEditorSteps steps;
  EndRecording(steps, false);
  return steps;
}

MacroEditorSteps MacroEditorState::PageHidden() {
  MacroEditorSteps steps;
  EndRecording(steps, true);
  EndCapture(steps);
  return steps;
}

MacroEditorSteps MacroEditorState::PageDestroyed() {
  MacroEditorSteps steps;
  EndRecording(steps, true);
  // Off even when this page did not switch it on: nothing may report to a window that is gone.
  steps.push_back(MacroEditorStep::kKeysOff);
  capturing_ = false;
  return steps;
}

bool MacroEditorState::TakeKey(uint32_t key) {
  if (!capturing_) return false;
  capturedKey_ = key;
  return true;
}

MacroEditorMode MacroEditorState::Mode() const {
  if (capturing_) return MacroEditorMode::kCapture;
  if (recording_) return MacroEditorMode::kRecording;
  switch (valuePanel_) {
    case MacroValuePanel::kKeyChoice: return MacroEditorMode::kKeyChoice;
    case MacroValuePanel::kPauseChoice: return MacroEditorMode::kPauseChoice;
    case MacroValuePanel::kModify: return MacroEditorMode::kModify;
    case MacroValuePanel::kClosed: break;
  }
  return MacroEditorMode::kList;
}

int MacroEditorState::Prompt() const {
  switch (valuePanel_) {
    case MacroValuePanel::kKeyChoice:
    case MacroValuePanel::kModify: return 0;
    case MacroValuePanel::kPauseChoice: return 1;
    case MacroValuePanel::kClosed: break;
  }
  return kNoMacroPrompt;
}
