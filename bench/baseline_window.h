#pragma once

#include <QMainWindow>

// The start-up's baseline: a plain main window whose form holds one control of each
// text-bearing kind the editor's window has, each with a little text.
class BaselineWindow : public QMainWindow {
  public:
    BaselineWindow();
};
