#include "collection/record_undo.h"

#include "collection/collection_keeper.h"
#include "ports/qt_text.h"

namespace bazi::ui {
namespace {

QString named(const QString& step, const ChartRecord& record) {
  return step + QStringLiteral("“") + toQString(record[0]) + QStringLiteral("”");
}

// Runs one direction of a step; a refusal takes the step off the stack.
template <typename Change>
void attempt(QUndoCommand& step, CollectionKeeper& keeper, uint32_t file, Change change) {
  try {
    change();
  } catch (const EditError& e) {
    keeper.tellFailure(e, file);
    step.setObsolete(true);
  }
}

}  // namespace

AddRecordStep::AddRecordStep(CollectionKeeper& keeper, uint32_t file, ChartRecord record)
    : QUndoCommand(named(QStringLiteral("新建命例"), record)),
      keeper_(keeper),
      record_(std::move(record)),
      origin_{file, 0} {}

// Done again, the record goes back to the row and the place it had.
void AddRecordStep::redo() {
  attempt(*this, keeper_, origin_.file, [this] {
    origin_ = keeper_.applyAdd(origin_.file, record_, {at_, origin_.row});
  });
}

void AddRecordStep::undo() {
  attempt(*this, keeper_, origin_.file, [this] { at_ = keeper_.applyRemove(origin_); });
}

EditRecordStep::EditRecordStep(CollectionKeeper& keeper, const RecordOrigin& origin,
                               ChartRecord before, ChartRecord after)
    : QUndoCommand(named(QStringLiteral("编辑命例"), after)),
      keeper_(keeper),
      origin_(origin),
      before_(std::move(before)),
      after_(std::move(after)) {}

void EditRecordStep::redo() {
  attempt(*this, keeper_, origin_.file, [this] { keeper_.applyReplace(origin_, after_); });
}

void EditRecordStep::undo() {
  attempt(*this, keeper_, origin_.file, [this] { keeper_.applyReplace(origin_, before_); });
}

RemoveRecordStep::RemoveRecordStep(CollectionKeeper& keeper, const RecordOrigin& origin,
                                   ChartRecord record)
    : QUndoCommand(named(QStringLiteral("删除命例"), record)),
      keeper_(keeper),
      origin_(origin),
      record_(std::move(record)) {}

void RemoveRecordStep::redo() {
  attempt(*this, keeper_, origin_.file, [this] { at_ = keeper_.applyRemove(origin_); });
}

// The record returns to its own row of the file and its place in the table.
void RemoveRecordStep::undo() {
  attempt(*this, keeper_, origin_.file, [this] {
    keeper_.applyAdd(origin_.file, record_, {at_, origin_.row});
  });
}

}  // namespace bazi::ui
