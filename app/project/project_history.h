// TProjectHistory: the undo and redo history of the project the program holds.
//
// One place records every change: Record(what) compares the project with its state at the
// last record and, when they differ, pushes one step on Qt's undo stack holding the state
// before and after (TProjectState, the whole project). The dialogs, the menus and the
// tables only say when a change is complete and what to call it ("Soil Layer Data",
// "Units: SI", "Delete Layer 3"); whatever they changed is in the step. Undo and Redo put a
// state back and tell the windows (restored).
//
// The history also answers whether the project differs from its saved state: it keeps the
// state of the last save (or of the project as opened), so undoing back to it, or changing a
// value and changing it back (English to SI units and back), is "unchanged".
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <memory>

#include "project_state.h"

namespace korva::project {

class TProjectHistory : public QObject {
  Q_OBJECT

 public:
  explicit TProjectHistory(Project& project, QObject* parent = nullptr);
  ~TProjectHistory() override;

  QUndoStack& Stack() { return stack_; }
  const QUndoStack& Stack() const { return stack_; }

  // Records the change since the last record as one step named `what`. Nothing is recorded
  // when the project is as it was. True when a step was pushed.
  bool Record(const QString& what);
  // Forgets every step: the project as it is now is its unchanged state (a new, opened or
  // reverted project).
  void Clear();
  // The project as it is now has been saved: the current step is the clean one (a change
  // not recorded yet goes into the saved state as well).
  void SetClean();
  // An entry was typed that is not stored in the project yet: the project counts as changed
  // until the next record finds it unchanged.
  void MarkPending();

  // The project differs from its saved state (whatever steps led to it or away from it), or
  // an entry is pending.
  bool Modified() const;

  // Puts back the state before the last step / after the next step; false when there is
  // none. A change not recorded yet should be recorded first.
  bool Undo();
  bool Redo();

  // The captions of the steps, oldest first (for tests and the Edit menu).
  QString UndoText() const { return stack_.undoText(); }
  QString RedoText() const { return stack_.redoText(); }

 signals:
  // A state was put back into the project (undo or redo): windows showing it reload.
  void restored();
  // Modified() may have changed.
  void modifiedChanged(bool modified);

 private:
  friend class TProjectStep;
  void Put(const std::shared_ptr<const TProjectState>& state);
  void Notify();

  Project& project_;
  QUndoStack stack_;
  std::shared_ptr<const TProjectState> recorded_;  // the project at the last record
  std::shared_ptr<const TProjectState> saved_;     // the project as saved, opened or created
  bool pending_ = false;
  bool lastModified_ = false;
};

}  // namespace korva::project
