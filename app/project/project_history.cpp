#include "project_history.h"

#include <QUndoCommand>
#include <utility>

namespace korva::project {

namespace {

// Steps kept: far more than a day's editing; the oldest go first.
constexpr int kUndoLimit = 1000;

}  // namespace

// One step: the whole project before and after it.
class TProjectStep : public QUndoCommand {
 public:
  TProjectStep(TProjectHistory& history, const QString& what, std::shared_ptr<const TProjectState> before,
               std::shared_ptr<const TProjectState> after)
      : QUndoCommand(what), history_(history), before_(std::move(before)), after_(std::move(after)) {}

  void undo() override { history_.Put(before_); }
  void redo() override {
    // Pushing the step runs redo once: the project already is in the state after it.
    if (pushed_) {
      pushed_ = false;
      return;
    }
    history_.Put(after_);
  }

 private:
  TProjectHistory& history_;
  std::shared_ptr<const TProjectState> before_;
  std::shared_ptr<const TProjectState> after_;
  bool pushed_ = true;
};

TProjectHistory::TProjectHistory(Project& project, QObject* parent) : QObject(parent), project_(project) {
  stack_.setUndoLimit(kUndoLimit);
  recorded_ = std::make_shared<const TProjectState>(TakeState(project_));
  saved_ = recorded_;
  connect(&stack_, &QUndoStack::cleanChanged, this, [this] { Notify(); });
  connect(&stack_, &QUndoStack::indexChanged, this, [this] { Notify(); });
}

TProjectHistory::~TProjectHistory() {
  // The steps refer to this object; they go before it does.
  stack_.disconnect(this);
  stack_.clear();
}

bool TProjectHistory::Record(const QString& what) {
  auto now = std::make_shared<const TProjectState>(TakeState(project_));
  pending_ = false;
  if (*now == *recorded_) {
    Notify();
    return false;
  }
  auto before = std::exchange(recorded_, now);
  stack_.push(new TProjectStep(*this, what, std::move(before), std::move(now)));
  Notify();
  return true;
}

void TProjectHistory::Clear() {
  stack_.clear();
  recorded_ = std::make_shared<const TProjectState>(TakeState(project_));
  saved_ = recorded_;
  pending_ = false;
  stack_.setClean();
  Notify();
}

void TProjectHistory::SetClean() {
  // What changed since the last record (the save's own normalisation of the settings, say)
  // is part of the saved state and no step of its own.
  recorded_ = std::make_shared<const TProjectState>(TakeState(project_));
  saved_ = recorded_;
  pending_ = false;
  stack_.setClean();
  Notify();
}

void TProjectHistory::MarkPending() {
  pending_ = true;
  Notify();
}

bool TProjectHistory::Modified() const {
  return pending_ || !(TakeState(project_) == *saved_);
}

bool TProjectHistory::Undo() {
  if (!stack_.canUndo()) return false;
  pending_ = false;
  stack_.undo();
  return true;
}

bool TProjectHistory::Redo() {
  if (!stack_.canRedo()) return false;
  pending_ = false;
  stack_.redo();
  return true;
}

void TProjectHistory::Put(const std::shared_ptr<const TProjectState>& state) {
  PutState(project_, *state);
  recorded_ = state;
  emit restored();
}

void TProjectHistory::Notify() {
  const bool modified = Modified();
  if (modified == lastModified_) return;
  lastModified_ = modified;
  emit modifiedChanged(modified);
}

}  // namespace korva::project
