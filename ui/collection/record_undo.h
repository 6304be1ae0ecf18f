#pragma once
// The steps of the undo stack: a record added, edited or removed. Each step
// writes its file when done, undone and done again; a step whose file
// refuses is told to the user and leaves the stack, so the stack never
// claims a change the file does not hold.
//
// Used from the window's thread only.

#include <QUndoCommand>

#include "workspace/collection_edits.h"

namespace bazi::ui {

class CollectionKeeper;

class AddRecordStep : public QUndoCommand {
 public:
  AddRecordStep(CollectionKeeper& keeper, uint32_t file, ChartRecord record);
  void redo() override;
  void undo() override;

 private:
  CollectionKeeper& keeper_;
  ChartRecord record_;
  RecordOrigin origin_;
  size_t at_ = 0;  // where it stood in the table when it was undone
};

class EditRecordStep : public QUndoCommand {
 public:
  EditRecordStep(CollectionKeeper& keeper, const RecordOrigin& origin, ChartRecord before,
                 ChartRecord after);
  void redo() override;
  void undo() override;

 private:
  CollectionKeeper& keeper_;
  RecordOrigin origin_;
  ChartRecord before_;
  ChartRecord after_;
};

class RemoveRecordStep : public QUndoCommand {
 public:
  RemoveRecordStep(CollectionKeeper& keeper, const RecordOrigin& origin, ChartRecord record);
  void redo() override;
  void undo() override;

 private:
  CollectionKeeper& keeper_;
  RecordOrigin origin_;
  ChartRecord record_;
  size_t at_ = 0;  // where it stood in the table
};

}  // namespace bazi::ui
