#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <functional>
#include <string>
#include <vector>

namespace corvessa {

// Writes JSON text byte for byte as QJsonDocument::toJson(QJsonDocument::Indented) does, four
// spaces a level, without building a document first: a dump's document is tens of thousands of
// values, and building it took most of the dump's time. QJsonObject keeps its keys sorted, so
// each object's keys must be given in sorted order.
class JsonText {
  public:
    // Text goes to sink in pieces of about 64 KiB as it is written, where one is given: a
    // dump of megabytes then never lies in memory whole.
    using Sink = std::function<void(QByteArrayView)>;
    explicit JsonText(Sink sink = {}) : Out(std::move(sink)) {}

    JsonText& Object();
    JsonText& Array();
    // Ends the innermost object or array.
    JsonText& End();
    // The key of the next value, in an object.
    JsonText& Key(QByteArrayView key);

    JsonText& Int(qint64 value);
    JsonText& Bool(bool value);
    JsonText& Null();
    JsonText& String(QStringView text);
    // A value already written as JSON, such as a string made once with Quoted.
    JsonText& Raw(QByteArrayView value);

    // The document, with the newline toJson ends it with; with a sink, its last piece goes
    // there and this is empty.
    QByteArray Finish();

    // text as a JSON string, quotes included, escaped as toJson escapes it.
    static QByteArray Quoted(QStringView text);

  private:
    struct Level {
        char Close;
        bool Empty = true;
    };
    void BeforeValue();
    void NextElement();
    JsonText& Open(char open, char close);

    Sink Out;
    std::string Text; // appends to a std::string cost a third of those to a QByteArray
    std::vector<Level> Levels;
    bool AfterKey = false;
};

} // namespace corvessa
