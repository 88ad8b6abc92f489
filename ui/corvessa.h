#pragma once

#include <QMainWindow>

// The editor's one window.
class TCorvessa : public QMainWindow {
    Q_OBJECT
  public:
    explicit TCorvessa(QWidget* parent = nullptr);
};
