#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

// A figure that could not be measured, with what stopped it.
class BenchFailure : public std::runtime_error {
  public:
    explicit BenchFailure(const QString& text)
        : std::runtime_error(text.toStdString()), Text(text) {}
    QString Text;
};

// Watches the application for a dialog the window would wait on (a message box or any modal),
// closes it as soon as it shows and keeps its text, so that the benchmark never waits on one.
class DialogGuard : public QObject {
  public:
    DialogGuard();
    // Throws BenchFailure with the text of the first dialog seen, if one was.
    void Check() const;
    QString Seen() const { return First; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString First;
};
