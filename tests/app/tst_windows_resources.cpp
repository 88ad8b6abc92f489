// app/corvessa.rc, compiled here with the MinGW resource compiler into a .res file and read
// back entry by entry: the icon group MAINICON with the six images of the .ico, and the
// manifest, and nothing else.
#include "icon_file.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Windows resource type numbers for a single icon image, an icon group and a manifest.
constexpr quint16 RtIcon = 3;
constexpr quint16 RtGroupIcon = 14;
constexpr quint16 RtManifest = 24;

// A type or a name in a .res header: a number, or else a text.
struct ResourceId {
    // Meaningful only while Text is empty.
    quint16 Number = 0;
    QString Text;
    // A named id never matches a number, not even 0.
    bool Is(quint16 number) const { return Text.isEmpty() && Number == number; }
    bool Is(const QString& text) const { return Text == text; }
};

struct Resource {
    ResourceId Type;
    ResourceId Name;
    QByteArray Data;
};

// 0xFFFF and a number, or a NUL-terminated UTF-16 text. Advances `at` past it.
ResourceId ReadResourceId(const QByteArray& res, qint64& at) {
    ResourceId id;
    // The 0xFFFF marker and the number take four bytes in all.
    if (ReadWord(res, at) == 0xFFFF) {
        id.Number = ReadWord(res, at + 2);
        at += 4;
        return id;
    }
    // Reads UTF-16 code units until a NUL or the end of the bytes.
    while (at + 2 <= res.size() && ReadWord(res, at) != 0) {
        id.Text += QChar(ReadWord(res, at));
        at += 2;
    }
    // Steps past the terminating NUL; if the bytes ended first, at lands past the end and
    // ReadResFile's header-size check then reports it.
    at += 2;
    return id;
}

// Rounds up to a multiple of 4: 13 gives 16, and 16 stays 16.
qint64 DwordAligned(qint64 at) {
    return (at + 3) & ~qint64(3);
}

// A .res file is a run of RESOURCEHEADER + data pairs, each DWORD-aligned. The first one is
// the empty entry that marks the file as 32-bit.
QList<Resource> ReadResFile(const QByteArray& res, QString& fault) {
    QList<Resource> list;
    qint64 at = 0;
    // dataSize and headerSize start each header; the type and name follow at offset 8.
    while (at < res.size()) {
        const qint64 start = at;
        const quint32 dataSize = ReadDword(res, at);
        const quint32 headerSize = ReadDword(res, at + 4);
        at += 8;
        Resource r;
        r.Type = ReadResourceId(res, at);
        r.Name = ReadResourceId(res, at);
        // The fixed fields after the name take 4 + 2 + 2 + 4 + 4 = 16 bytes, starting on a DWORD
        // boundary.
        at =
            DwordAligned(at) + 16; // DataVersion, MemoryFlags, LanguageId, Version, Characteristics
        // The parsed length must equal the stated header size and the data must fit in the file;
        // otherwise fault is set and the entries read so far are returned.
        if (at != start + headerSize || start + headerSize + dataSize > res.size()) {
            fault = QStringLiteral("bad header at %1").arg(start);
            return list;
        }
        r.Data = res.mid(at, dataSize);
        list.append(r);
        // For example, 90 bytes of data starting at 32 end at 122, so the next header starts at
        // 124.
        at = DwordAligned(at + dataSize);
    }
    return list;
}

// Returns an empty string on success; on failure bytes is left as it was and the text names the
// path.
QString ReadFile(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1").arg(path);
    bytes = file.readAll();
    return {};
}

} // namespace

class TestWindowsResources : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void onlyTheIconAndTheManifest();
    void iconGroupHoldsTheSixImages();
    void manifest_data();
    void manifest();

  private:
    const Resource* find(quint16 type, const ResourceId& name) const;
    QList<Resource> Resources;
    QByteArray Ico;
    QHash<QString, QXmlStreamAttributes> ManifestElements; // by path, "assembly/dependency/..."
    QHash<QString, QString> ManifestNamespaces;
};

// Everything the slots check is read here once: the parsed resources, the .ico from the source
// tree and the manifest's elements.
void TestWindowsResources::initTestCase() {
    const QString windres = QStandardPaths::findExecutable("x86_64-w64-mingw32-windres");
    QVERIFY2(!windres.isEmpty(), "x86_64-w64-mingw32-windres is missing: install "
                                 "binutils-mingw-w64-x86-64 (scripts/deps.sh does)");
    // windres asks for a C preprocessor; the host's serves, as the .rc includes no headers.
    const QString cpp = QStandardPaths::findExecutable("cpp");
    QVERIFY2(!cpp.isEmpty(), "cpp, the C preprocessor, is missing: install cpp");

    // The temporary folder and the .res inside it are deleted when dir goes out of scope, after
    // the file has been read.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString res = dir.filePath("corvessa.res");
    QProcess process;
    process.start(windres,
                  {"--preprocessor=" + cpp, "--input", CORVESSA_SOURCE_DIR "/app/corvessa.rc",
                   "--output", res, "--output-format=res"});
    // Waits up to 60 seconds; a slower windres fails the test case.
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAllStandardError().constData());

    QByteArray bytes;
    QString fault = ReadFile(res, bytes);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    Resources = ReadResFile(bytes, fault);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    fault = ReadFile(CORVESSA_SOURCE_DIR "/app/icons/corvessa.ico", Ico);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // The manifest must be resource type 24 with the numeric name 1.
    const Resource* manifest = find(RtManifest, ResourceId{1, {}});
    QVERIFY2(manifest, "no manifest (type 24, id 1)");
    QXmlStreamReader xml(manifest->Data);
    QStringList path;
    // path holds the local names of the open elements, so each element is stored under a key such
    // as "assembly/trustInfo/security".
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            path.append(xml.name().toString());
            // Two elements with the same path keep only the attributes and namespace of the later
            // one.
            ManifestElements.insert(path.join('/'), xml.attributes());
            ManifestNamespaces.insert(path.join('/'), xml.namespaceUri().toString());
        } else if (token == QXmlStreamReader::EndElement) {
            // Closing an element pops its name so that siblings get the right path.
            path.removeLast();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
}

// A name with empty Text is matched by number, otherwise by text; the first match is returned, as
// a pointer into Resources.
const Resource* TestWindowsResources::find(quint16 type, const ResourceId& name) const {
    for (const Resource& r : Resources) {
        if (r.Type.Is(type) &&
            (name.Text.isEmpty() ? r.Name.Is(name.Number) : r.Name.Is(name.Text)))
            return &r;
    }
    return nullptr;
}

void TestWindowsResources::onlyTheIconAndTheManifest() {
    QVERIFY(!Resources.isEmpty());
    // Its type is neither 0xFFFF-marked with a number nor a text, so Number stays 0.
    QCOMPARE(Resources.first().Type.Number, quint16(0)); // the empty entry that opens the file
    QVERIFY(Resources.first().Data.isEmpty());
    int icons = 0, groups = 0, manifests = 0;
    // sliced(1) skips the empty opening entry so that it is not counted as any type.
    for (const Resource& r : Resources.sliced(1)) {
        icons += r.Type.Is(RtIcon);
        groups += r.Type.Is(RtGroupIcon);
        manifests += r.Type.Is(RtManifest);
    }
    QCOMPARE(icons, 6);
    QCOMPARE(groups, 1);
    QCOMPARE(manifests, 1);
    // Nine entries in all, so any resource of another type makes the count differ.
    QCOMPARE(Resources.size(), 1 + 6 + 1 + 1); // so no version information either
}

void TestWindowsResources::iconGroupHoldsTheSixImages() {
    // Group data is a 6-byte header (reserved 0, type 1, count 6) followed by one 14-byte entry
    // per image, 96 bytes for six images.
    const Resource* group = find(RtGroupIcon, ResourceId{0, "MAINICON"});
    QVERIFY2(group, "no icon group MAINICON");
    const QByteArray& g = group->Data;
    QCOMPARE(ReadWord(g, 0), quint16(0));
    QCOMPARE(ReadWord(g, 2), quint16(1));
    QCOMPARE(ReadWord(g, 4), quint16(6));
    QCOMPARE(g.size(), 6 + 14 * 6);

    // Each GRPICONDIRENTRY repeats the .ico's directory entry, with a resource id in place of
    // the offset, and that icon resource holds the image's bytes unchanged.
    const IconDirectory dir = ReadIconDirectory(Ico);
    QCOMPARE(dir.Entries.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const IconDirectory::Entry& e = dir.Entries[i];
        // Entry i starts at 6 + 14 * i, e.g. 34 for i = 2; bytes 12 and 13 hold the icon's
        // resource id, where the .ico holds a 4-byte offset.
        const qint64 at = 6 + 14 * i;
        QCOMPARE(int(quint8(g[at])), e.Width);
        QCOMPARE(int(quint8(g[at + 1])), e.Height);
        QCOMPARE(int(quint8(g[at + 2])), e.Colors);
        QCOMPARE(int(ReadWord(g, at + 4)), e.Planes);
        QCOMPARE(int(ReadWord(g, at + 6)), e.BitCount);
        QCOMPARE(qint64(ReadDword(g, at + 8)), e.Bytes);
        const Resource* icon = find(RtIcon, ResourceId{ReadWord(g, at + 12), {}});
        QVERIFY2(icon, qPrintable(QStringLiteral("image %1 has no icon resource").arg(i + 1)));
        // IconImageBytes returns empty bytes when the .ico's offset lies outside the file, so this
        // comparison fails for such an entry too.
        QCOMPARE(icon->Data, IconImageBytes(Ico, e));
    }
}

// Each row names an element by path, an attribute and its value; an empty attribute means the
// value is the element's namespace URI.
void TestWindowsResources::manifest_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    const QString own = "assembly/assemblyIdentity";
    const QString controls = "assembly/dependency/dependentAssembly/assemblyIdentity";
    const QString level = "assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel";
    QTest::newRow("manifest version") << "assembly"
                                      << "manifestVersion"
                                      << "1.0";
    QTest::newRow("own version") << own << "version"
                                 << "1.0.0.0";
    QTest::newRow("own type") << own << "type"
                              << "win32";
    QTest::newRow("own architecture") << own << "processorArchitecture"
                                      << "*";
    QTest::newRow("own name") << own << "name"
                              << "Corvessa.Editor";
    QTest::newRow("controls name") << controls << "name"
                                   << "Microsoft.Windows.Common-Controls";
    QTest::newRow("controls version") << controls << "version"
                                      << "6.0.0.0";
    QTest::newRow("controls type") << controls << "type"
                                   << "win32";
    QTest::newRow("controls architecture") << controls << "processorArchitecture"
                                           << "*";
    QTest::newRow("controls language") << controls << "language"
                                       << "*";
    QTest::newRow("controls key") << controls << "publicKeyToken"
                                  << "6595b64144ccf1df";
    QTest::newRow("execution level") << level << "level"
                                     << "asInvoker";
    QTest::newRow("ui access") << level << "uiAccess"
                               << "false";
    // Windows reads each part only in its own namespace.
    QTest::newRow("assembly namespace") << "assembly"
                                        << ""
                                        << "urn:schemas-microsoft-com:asm.v1";
    QTest::newRow("trust namespace") << level << ""
                                     << "urn:schemas-microsoft-com:asm.v3";
}

// A missing attribute reads as an empty string, so it fails the comparison rather than the lookup.
void TestWindowsResources::manifest() {
    QFETCH(QString, element);
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    QVERIFY2(ManifestElements.contains(element), qPrintable("no element " + element));
    if (attribute.isEmpty())
        QCOMPARE(ManifestNamespaces.value(element), value);
    else
        QCOMPARE(ManifestElements.value(element).value(attribute).toString(), value);
}

QTEST_MAIN(TestWindowsResources)
#include "tst_windows_resources.moc"
