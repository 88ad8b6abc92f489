/*
 * Runs the built corvessa-cli as a separate process through RunCli against a temporary folder that
 * init refills before every test row. The folder holds a base cartridge image, an edited copy with
 * three bytes changed, a BPS patch between the two and a JSON change file. Data-driven rows write
 * "DIR" for that folder, and Expand swaps in the real path before each run. Each test then checks
 * the exit status and the exact or leading text on stdout and stderr. It also checks the image
 * bytes and the folder listing, so every failing run is shown to leave no file behind and the base
 * image untouched.
 */
#include "bps.h"
#include "cli_fixture.h"
#include "cli_run.h"
#include "crc32.h"
#include "patch_bytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace corvessa;
using namespace cli_fixture;
using namespace cli_run;
using namespace patch_bytes;

namespace {} // namespace

// corvessa-cli's patch commands and apply --patch, through the real program.
class TestCliPatch : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void usageAndFileErrors_data();
    void usageAndFileErrors();
    void createThenApply_data();
    void createThenApply();
    void badPatchesWriteNothing_data();
    void badPatchesWriteNothing();
    void applyWritesThePatchOnly_data();
    void applyWritesThePatchOnly();
    void infoShowsEveryRecord_data();
    void infoShowsEveryRecord();
    void createdBpsIsAsTheManPageSays();

  private:
    // Joins a bare file name onto the temporary folder; every file a test reads or writes is named
    // this way.
    QString Path(const QString& name) const { return Dir->filePath(name); }
    // Replaces each "DIR" inside every argument. For "DIR/./edited.gb" the "./" survives, so that
    // row checks that the program matches the file, not just the spelling of its path.
    QStringList Expand(QStringList arguments) const {
        for (QString& argument : arguments)
            argument.replace("DIR", Dir->path());
        return arguments;
    }
    // Lists every name in the folder, hidden ones and subfolders included, in the QDir's default
    // name order, which the expected list in createThenApply follows. Comparing a listing taken
    // before a run with one taken after catches any stray output or temporary file a failed run
    // leaves.
    QStringList Entries() const {
        return QDir(Dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Replaced by init before each row, so every row starts in a fresh, empty folder, and the
    // previous one is removed when its QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> Dir;
    // The image written to red.gb. createdBpsIsAsTheManPageSays changes it and rewrites red.gb
    // itself.
    QByteArray Original;
    // Differs from Original in exactly three bytes, so every successful create or apply reports "3
    // bytes differ".
    QByteArray Edited;
};

void TestCliPatch::init() {
    Dir = std::make_unique<QTemporaryDir>();
    Original = ReadmeCartridge();
    Edited = Original;
    // These three writes must match what changes.json asks for. applyWritesThePatchOnly checks
    // that the patch built from that JSON turns red.gb into exactly Edited.
    Edited[Route1Offset] = 30;
    Edited[Route1Offset + 3] = 4;
    Edited[Route1Offset + 4] = 0x54;
    QVERIFY(WriteFileBytes(Path("red.gb"), Original));
    QVERIFY(WriteFileBytes(Path("edited.gb"), Edited));
    // The patch is built in-process with CreateBps rather than by the program, so the apply tests
    // do not depend on patch create working.
    QVERIFY(WriteFileBytes(Path("route1.bps"), CreateBps(Original, Edited)));
    QVERIFY(WriteFileBytes(Path("changes.json"),
                           R"({"maps": [{"map": 12, "land": {"rate": 30, "slots": [{}, )"
                           R"({"level": 4, "name": "Pikachu"}]}}]})"));
}

// Status 1 marks a usage mistake and status 2 a file that cannot be opened or created. Each
// expected message is matched as a substring of stderr after "DIR" is replaced.
void TestCliPatch::usageAndFileErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no patch command")
        << QStringList{"patch"} << 1 << "No patch command given: create, apply or info";
    QTest::newRow("unknown patch command")
        << QStringList{"patch", "make", "DIR/red.gb"} << 1 << "Unknown patch command \"make\"";
    QTest::newRow("apply without -o or --in-place")
        << QStringList{"patch", "apply", "DIR/red.gb", "DIR/route1.bps"} << 1
        << "Give -o OUT to write a new file, or --in-place to replace ROM";
    QTest::newRow("apply with both")
        << QStringList{"patch", "apply",      "DIR/red.gb", "DIR/route1.bps",
                       "-o",    "DIR/out.gb", "--in-place"}
        << 1 << "Give -o OUT or --in-place, not both";
    QTest::newRow("apply with too few files")
        << QStringList{"patch", "apply", "DIR/route1.bps", "--in-place"} << 1
        << "Usage: corvessa-cli patch apply ROM PATCH (-o OUT | --in-place)";
    QTest::newRow("create with no format")
        << QStringList{"patch", "create", "DIR/red.gb", "DIR/edited.gb", "DIR/out.patch"} << 1
        << "Cannot tell the format of \"DIR/out.patch\": name it .ips or .bps, or give --format "
           "ips|bps";
    QTest::newRow("create with an unknown format")
        << QStringList{"patch",       "create",   "DIR/red.gb", "DIR/edited.gb",
                       "DIR/out.ips", "--format", "ups"}
        << 1 << "Unknown patch format \"ups\": ips or bps";
    QTest::newRow("apply --patch with no format")
        << QStringList{"apply", "DIR/red.gb", "DIR/changes.json", "--patch", "DIR/out.zip"} << 1
        << "Cannot tell the format of \"DIR/out.zip\": name it .ips or .bps";
    QTest::newRow("apply --patch and --dry-run")
        << QStringList{"apply",   "DIR/red.gb",  "DIR/changes.json",
                       "--patch", "DIR/out.bps", "--dry-run"}
        << 1 << "Give --dry-run or --patch, not both";
    // The output names the same path as the base image, so the program refuses it before any file
    // is opened for writing.
    QTest::newRow("patch over the original")
        << QStringList{"patch",      "create",   "DIR/red.gb", "DIR/edited.gb",
                       "DIR/red.gb", "--format", "bps"}
        << 1 << "\"DIR/red.gb\" is \"DIR/red.gb\": the output would replace an input";
    // The output is the edited image spelled with "./". Only the common tail of the message is
    // matched, so the row does not fix how the two spellings are quoted.
    QTest::newRow("patch over the edited image")
        << QStringList{"patch",           "create",   "DIR/red.gb", "DIR/edited.gb",
                       "DIR/./edited.gb", "--format", "ips"}
        << 1 << "the output would replace an input";
    // The same refusal holds for apply when -o names the patch file it reads.
    QTest::newRow("image over the patch")
        << QStringList{"patch", "apply", "DIR/red.gb", "DIR/route1.bps", "-o", "DIR/route1.bps"}
        << 1 << "\"DIR/route1.bps\" is \"DIR/route1.bps\": the output would replace an input";
    QTest::newRow("missing patch")
        << QStringList{"patch", "apply", "DIR/red.gb", "DIR/none.bps", "-o", "DIR/out.gb"} << 2
        << "Unable to open file \"DIR/none.bps\"";
    QTest::newRow("missing ROM") << QStringList{"patch", "apply", "DIR/none.gb", "DIR/route1.bps",
                                                "--in-place"}
                                 << 2 << "Unable to open file \"DIR/none.gb\"";
    QTest::newRow("missing edited image")
        << QStringList{"patch", "create", "DIR/red.gb", "DIR/none.gb", "DIR/out.bps"} << 2
        << "Unable to open file \"DIR/none.gb\"";
    QTest::newRow("output in a missing folder")
        << QStringList{"patch", "apply", "DIR/red.gb", "DIR/route1.bps", "-o", "DIR/no/out.gb"} << 2
        << "Unable to create file \"DIR/no/out.gb\"";
    // Naming the folder itself as the output fails when the file is created, which gives status 2
    // rather than a usage error.
    QTest::newRow("patch into a folder")
        << QStringList{"patch", "create", "DIR/red.gb", "DIR/edited.gb", "DIR", "--format", "bps"}
        << 2 << "Unable to create file \"DIR\"";
    QTest::newRow("info of a missing patch") << QStringList{"patch", "info", "DIR/none.ips"} << 2
                                             << "Unable to open file \"DIR/none.ips\"";
}

void TestCliPatch::usageAndFileErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QStringList before = Entries();
    const Result run = RunCli(Expand(arguments));
    QCOMPARE(run.Status, status);
    QVERIFY2(run.Err.contains(message.replace("DIR", Dir->path())), qPrintable(run.Err));
    QCOMPARE(run.Out, QString());
    QCOMPARE(Entries(), before);
    QCOMPARE(ReadFileBytes(Path("red.gb")), Original);
}

// For this three-byte edit a BPS patch is 36 bytes and an IPS patch 18. The notice is printed only
// when an IPS patch is applied, because IPS has no base checksum.
void TestCliPatch::createThenApply_data() {
    QTest::addColumn<QStringList>("create");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("notice");
    // %1 is the extension as typed (its case kept in the message) and %2 is the patch size in
    // bytes.
    const QString bps = "Wrote BPS patch \"DIR/p.%1\" (%2 bytes): 3 bytes differ\n";
    const QString ips = "Wrote IPS patch \"DIR/p.%1\" (%2 bytes): 3 bytes differ\n";
    const QString cannotCheck =
        "IPS patches carry no checksums: the base image cannot be checked\n";
    QTest::newRow("BPS by name") << QStringList{"DIR/p.bps"} << bps.arg("bps").arg(36) << "";
    QTest::newRow("BPS by name in capitals")
        << QStringList{"DIR/p.BPS"} << bps.arg("BPS").arg(36) << "";
    QTest::newRow("IPS by name") << QStringList{"DIR/p.ips"} << ips.arg("ips").arg(18)
                                 << cannotCheck;
    // --format overrides the .bps extension: the file p.bps holds IPS. The later apply still
    // prints the IPS notice, so apply tells the format from the file's contents, not its name.
    QTest::newRow("--format over the name")
        << QStringList{"DIR/p.bps", "--format", "ips"} << ips.arg("bps").arg(18) << cannotCheck;
    // The --format value is accepted in capitals, and it lets any extension be used.
    QTest::newRow("--format for any name")
        << QStringList{"DIR/p.patch", "--format", "BPS"} << bps.arg("patch").arg(36) << "";
}

// Made from the two images, the patch turns a fresh copy into the edited one, into a new file
// or in place.
void TestCliPatch::createThenApply() {
    QFETCH(QStringList, create);
    QFETCH(QString, created);
    QFETCH(QString, notice);
    const Result made =
        RunCli(Expand(QStringList{"patch", "create", "DIR/red.gb", "DIR/edited.gb"} + create));
    QCOMPARE(made.Err, QString());
    QCOMPARE(made.Status, 0);
    QCOMPARE(made.Out, created.replace("DIR", Dir->path()));
    // The patch path is the first create argument after expansion, whatever options follow it.
    const QString patch = Expand(create).first();

    // Applying to a new file must produce Edited and leave red.gb as Original.
    const Result toNew = RunCli({"patch", "apply", Path("red.gb"), patch, "-o", Path("new.gb")});
    QCOMPARE(toNew.Err, QString());
    QCOMPARE(toNew.Status, 0);
    QCOMPARE(toNew.Out, notice + QStringLiteral("Wrote \"%1\" from \"%2\": 3 bytes differ\n")
                                     .arg(Path("new.gb"), Path("red.gb")));
    QVERIFY(ReadFileBytes(Path("new.gb")) == Edited);
    QVERIFY(ReadFileBytes(Path("red.gb")) == Original);

    // The in-place run must come after the -o run, because it turns red.gb into Edited. Run the
    // other way round, a BPS patch would then find the wrong base CRC32.
    const Result inPlace = RunCli({"patch", "apply", Path("red.gb"), patch, "--in-place"});
    QCOMPARE(inPlace.Status, 0);
    QCOMPARE(inPlace.Out,
             notice + QStringLiteral("Patched \"%1\": 3 bytes differ\n").arg(Path("red.gb")));
    QVERIFY(ReadFileBytes(Path("red.gb")) == Edited);
    // The exact listing shows that neither apply left a temporary or extra file. Only the patch's
    // own name varies from row to row.
    QCOMPARE(Entries(), (QStringList{"changes.json", "edited.gb", "new.gb",
                                     QFileInfo(patch).fileName(), "red.gb", "route1.bps"}));
}

void TestCliPatch::badPatchesWriteNothing_data() {
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QString>("message");
    // good is the valid Original-to-Edited patch that the damaged rows start from.
    const QByteArray good = CreateBps(Original, Edited);
    QByteArray flipped = good;
    // Flips one bit of the middle byte. The expected message stops at "its CRC32 says ", because
    // the rest holds computed checksum values.
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x10);
    // This patch is made from Edited to Original, so its source is Edited. Applied to red.gb, it
    // fails the base check, and the message gives both sizes and both CRC32s.
    QTest::newRow("BPS for another image")
        << CreateBps(Edited, Original)
        << QStringLiteral("DIR/red.gb: wrong base image: the patch is for 1048576 bytes with CRC32 "
                          "%1, this image has 1048576 bytes with CRC32 %2")
               .arg(Crc32Text(Crc32(Edited)), Crc32Text(Crc32(Original)));
    QTest::newRow("BPS with a byte flipped")
        << flipped << QStringLiteral("DIR/p.bin: damaged patch: its CRC32 says ");
    // Dropping the last byte also breaks the patch's own CRC32, so the row expects the same
    // damaged-patch message.
    QTest::newRow("BPS cut short") << good.left(good.size() - 1)
                                   << QStringLiteral("DIR/p.bin: damaged patch: its CRC32 says ");
    QTest::newRow("IPS without EOF")
        << QByteArray("PATCH") + Bytes({0, 0xD0, 0xDF, 0, 1, 30})
        << QStringLiteral("DIR/p.bin: damaged patch: it ends without \"EOF\"");
    QTest::newRow("IPS run of length 0")
        << QByteArray("PATCH") + Bytes({0, 0xD0, 0xDF, 0, 0, 0, 0, 30}) + "EOF"
        << QStringLiteral("DIR/p.bin: damaged patch: the run at $D0DF has length 0");
    QTest::newRow("IPS past 16 MiB")
        << QByteArray("PATCH") + Bytes({0xFF, 0xFF, 0xFF, 0, 0, 0, 2, 30}) + "EOF"
        << QStringLiteral(
               "DIR/p.bin: damaged patch: the record at $FFFFFF of 2 bytes reaches past 16 MiB");
    // The declared target size, one past 16 MiB (16777217), is refused before any output is
    // produced.
    QTest::newRow("BPS target past 16 MiB")
        << Sealed(QByteArray("BPS1") + Bytes({0x80}) + Number(16 * 1024 * 1024 + 1) + Bytes({0x80}),
                  0, 0)
        << QStringLiteral("DIR/p.bin: damaged patch: it makes a target of 16777217 bytes, more "
                          "than 16 MiB");
    // A JSON file matches neither patch header, so the program gives the generic not-a-patch
    // message.
    QTest::newRow("no patch") << QByteArray("{\"maps\": []}")
                              << QStringLiteral("DIR/p.bin: not an IPS or BPS patch");
}

// Status 1 and the message; no output file, the ROM as it was, and nothing beside them.
void TestCliPatch::badPatchesWriteNothing() {
    QFETCH(QByteArray, patch);
    QFETCH(QString, message);
    // p.bin is written before the listing is taken, so it counts as expected content and only new
    // files fail the comparison.
    QVERIFY(WriteFileBytes(Path("p.bin"), patch));
    const QStringList before = Entries();
    // Each bad patch is tried with both output modes. Each attempt must give status 1 and an empty
    // stdout, leave red.gb as Original and add no file, including out.gb.
    for (const QStringList& mode : {QStringList{"-o", Path("out.gb")}, QStringList{"--in-place"}}) {
        const Result run =
            RunCli(QStringList{"patch", "apply", Path("red.gb"), Path("p.bin")} + mode);
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Out, QString());
        QVERIFY2(run.Err.startsWith(QString(message).replace("DIR", Dir->path())),
                 qPrintable(run.Err));
        QVERIFY(ReadFileBytes(Path("red.gb")) == Original);
        QCOMPARE(Entries(), before);
    }
}

// The expected sizes equal those from patch create, since the JSON asks for the same three bytes
// that init puts in Edited.
void TestCliPatch::applyWritesThePatchOnly_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("output");
    QTest::newRow("BPS") << "out.bps"
                         << "Wrote BPS patch \"DIR/out.bps\" (36 bytes): 3 bytes differ\n";
    QTest::newRow("IPS") << "out.ips"
                         << "Wrote IPS patch \"DIR/out.ips\" (18 bytes): 3 bytes differ\n";
}

// apply --patch checks the changes as apply does, writes their patch and leaves the ROM as it is.
void TestCliPatch::applyWritesThePatchOnly() {
    QFETCH(QString, name);
    QFETCH(QString, output);
    const Result run =
        RunCli({"apply", Path("red.gb"), Path("changes.json"), "--patch", Path(name)});
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Status, 0);
    // The patch line is followed by a line saying the ROM is unchanged, because --patch writes
    // only the patch.
    QCOMPARE(run.Out, output.replace("DIR", Dir->path()) +
                          QStringLiteral("\"%1\" is unchanged\n").arg(Path("red.gb")));
    QVERIFY(ReadFileBytes(Path("red.gb")) == Original);
    // Applying the written patch with the patch command rebuilds Edited exactly, so the patch
    // holds the JSON's changes and nothing else.
    QVERIFY(RunCli({"patch", "apply", Path("red.gb"), Path(name), "-o", Path("new.gb")}).Status ==
            0);
    QVERIFY(ReadFileBytes(Path("new.gb")) == Edited);

    // Changes the image cannot take: no patch either.
    QVERIFY(WriteFileBytes(Path("bad.json"), R"({"maps": [{"map": 12, "land": {"rate": 0}}]})"));
    const Result bad =
        RunCli({"apply", Path("red.gb"), Path("bad.json"), "--patch", Path("bad.bps")});
    QCOMPARE(bad.Status, 1);
    // No patch file may exist after the refusal, not even an empty one.
    QVERIFY(!QFile::exists(Path("bad.bps")));
}

void TestCliPatch::infoShowsEveryRecord_data() {
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QString>("info");
    // The "Patch: 25 bytes" line counts the whole file: a 5-byte header, 14 record bytes, "EOF"
    // and 3 trailing bytes that the "Cut to" line reports.
    QTest::newRow("IPS with a run and a cut")
        << QByteArray("PATCH") +
               Bytes({0, 0xD0, 0xDF, 0, 1, 30, 0x45, 0x4F, 0x45, 0, 0, 1, 0, 0xA5}) + "EOF" +
               Bytes({0x45, 0x50, 0})
        << "Format: IPS, without checksums\n"
           "Patch: 25 bytes\n"
           "Records: 2, writing up to $455044\n"
           "Cut to: 4542464 bytes\n"
           "  $D0DF  1 byte\n"
           "  $454F45  256 bytes of $A5 (run)\n";
    // SourceRead 2; SourceCopy 3 from +5; TargetRead "xy"; TargetCopy 4 from +5; SourceCopy 2
    // from -8; TargetCopy 2 from -9; with metadata.
    QTest::newRow("BPS with all four actions")
        << Sealed(QByteArray("BPS1") + Bytes({0x88, 0x8F, 0x83}) + "a=b" +
                      Bytes({0x84, 0x8A, 0x8A, 0x85}) + "xy" +
                      Bytes({0x8F, 0x8A, 0x86, 0x91, 0x87, 0x93}),
                  Crc32("ABCDEFGH"), Crc32("ABFGHxyxyxyABAB"))
        << "Format: BPS\n"
           "Patch: 34 bytes, CRC32 42479F99\n"
           "Source: 8 bytes, CRC32 68DCB61C\n"
           "Target: 15 bytes, CRC32 BC72E2AE\n"
           "Metadata: 3 bytes\n"
           "  a=b\n"
           "Actions: 6\n"
           "  $0000  SourceRead  2 bytes\n"
           "  $0002  SourceCopy  3 bytes from source $0005\n"
           "  $0005  TargetRead  2 bytes\n"
           "  $0007  TargetCopy  4 bytes from target $0005\n"
           "  $000B  SourceCopy  2 bytes from source $0000\n"
           "  $000D  TargetCopy  2 bytes from target $0000\n";
    // An escape sequence and a bell in the metadata reach the terminal as text only.
    QTest::newRow("BPS with control characters in its metadata")
        << Sealed(QByteArray("BPS1") + Bytes({0x80, 0x80, 0x89}) + "a\x1b[31m\a\nb", 0, 0)
        << "Format: BPS\n"
           "Patch: 28 bytes, CRC32 09DAAA73\n"
           "Source: 0 bytes, CRC32 00000000\n"
           "Target: 0 bytes, CRC32 00000000\n"
           "Metadata: 9 bytes\n"
           "  a\\x1B[31m\\x07\n"
           "  b\n"
           "Actions: 0\n";
}

// The whole of stdout is compared. So the record order and the escaped metadata are fixed exactly:
// ESC printed as \x1B, the bell as \x07, and the newline starting a new indented metadata line.
void TestCliPatch::infoShowsEveryRecord() {
    QFETCH(QByteArray, patch);
    QFETCH(QString, info);
    QVERIFY(WriteFileBytes(Path("p.bin"), patch));
    const Result run = RunCli({"patch", "info", Path("p.bin")});
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out, info);
}

// The man page says which actions a created BPS patch holds; patch info shows them.
void TestCliPatch::createdBpsIsAsTheManPageSays() {
#ifndef CORVESSA_CLI_MAN
    // CORVESSA_CLI_MAN, when defined, is the man page path read below; without it there is nothing
    // to compare.
    QSKIP("no man page on this platform");
#else
    // A run of one byte, and 64 bytes of the original copied from elsewhere.
    QByteArray edited = Original;
    // A run of 48 equal bytes, which the created patch is expected to express as a TargetCopy.
    edited.replace(0x9000, 48, QByteArray(48, char(0x55)));
    // Original gets 64 varied bytes at 0xA000, so that block is not a run. red.gb is rewritten
    // because init wrote the old Original. edited was copied before this loop, so its copy of the
    // block is stale.
    for (int i = 0; i < 64; ++i)
        Original[0xA000 + i] = char(i * 37 + 11);
    QVERIFY(WriteFileBytes(Path("red.gb"), Original));
    // Brings edited's block at 0xA000 up to date with the new Original, so the only place those 64
    // bytes move is 0xB000.
    edited.replace(0xA000, 64, Original.mid(0xA000, 64));
    // The same 64 bytes at 0xB000 can be copied from the source, which is what makes a SourceCopy
    // appear in the patch.
    edited.replace(0xB000, 64, Original.mid(0xA000, 64));
    QVERIFY(WriteFileBytes(Path("edited.gb"), edited));
    QCOMPARE(RunCli({"patch", "create", Path("red.gb"), Path("edited.gb"), Path("p.bps")}).Status,
             0);
    const Result info = RunCli({"patch", "info", Path("p.bps")});
    QCOMPARE(info.Status, 0);
    // Each of the four action names must appear somewhere in the info output. The order and counts
    // are not checked.
    for (const char* action : {"SourceRead", "TargetRead", "TargetCopy", "SourceCopy"})
        QVERIFY2(info.Out.contains(action), qPrintable(info.Out));
    const QString man = QString::fromUtf8(ReadFileBytes(CORVESSA_CLI_MAN));
    QVERIFY(!man.isEmpty());
    // The man page must no longer claim that created patches hold only reads.
    QVERIFY2(!man.contains("holds only SourceRead and TargetRead"), "the man page says reads only");
    // The "\n" matches where the man page wraps this sentence, so a change to its line breaks
    // makes this check fail.
    QVERIFY(man.contains("except where a TargetCopy (a run of the\nbyte before) or a SourceCopy"));
#endif
}

// Builds a main with a QCoreApplication and no GUI, then runs every private slot.
QTEST_GUILESS_MAIN(TestCliPatch)
#include "tst_cli_patch.moc"
