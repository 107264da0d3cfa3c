#pragma once
// Runs layout passes. A pass over a rectangle sets the children of every
// active layout group at and below it: all along the horizontal axis first,
// parents before children, then all along the vertical axis.
//
// Marking a rectangle asks for a pass over the topmost rectangle of its
// layout: the highest ancestor reached through parents that have an active
// layout group (so a child's changed size reaches the groups that place it).
// Marked passes run at RebuildMarked: in the late frame moment of every layout
// group, and before the runner paints a snapshot.

#include "engine/ui/ui_rectangle.h"

namespace engine::ui {

class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(UIRectangle& rect);
  static void MarkLayoutForRebuild(UIRectangle& rect);
  // The passes marked so far, each once; the rectangles destroyed since are
  // skipped.
  static void RebuildMarked();
  static size_t MarkedCount();
};

}  // namespace engine::ui
