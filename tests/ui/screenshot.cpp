// Retakes the README's screenshot: a fixture ROM opened in the real window, a map shown,
// a slot picked. Run under a display (xvfb-run):
// screenshot <png file> [fishing|find|japanese|map|points]; with "fishing", the Fishing sheet of
// the same map; with "find", the Find Species dialog; with "japanese", Route 1 of a Japanese
// Red with its own names; with "map", View > Map of the map fixture's route, its grass marked;
// with a number, the Land sheet under a desktop font of that many
// points.
#include "corvessa.h"
#include "map_fixture.h"
#include "map_window.h"
#include "name_fixture.h"
#include "release_fixture.h"
#include "rod_fixture.h"
#include "rom_builder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Route 21 with a land and a water table, and a Super Rod list it shares with three maps;
// Route 19 and Route 20 share a water table, and Route 4 has Tentacool too.
QByteArray FixtureRom() {
    RomBuilder rom('R', 0x10000);
    rods::PutRedBlueRods(rom);
    rom.Pointer(30, 0xD200)
        .Pointer(31, 0xD200)
        .Block(0xD201, 5, {{25, 0x18}, {30, 0x18}, {20, 0x1B}});
    rom.Pointer(15, 0xD300).Block(0xD300, 5, {{8, 0x2F}, {10, 0x2F}, {12, 0x18}});
    return rom.Pointer(32, 0xD0DF)
        .Block(0xD0DF, 25,
               {{21, 0x24},
                {23, 0xA6},
                {30, 0xA5},
                {23, 0x05},
                {21, 0x72},
                {25, 0x24},
                {32, 0x37},
                {28, 0x05},
                {20, 0x96},
                {33, 0x18}})
        .Block(0xD0DF + 21, 5,
               {{5, 0x18},
                {10, 0x18},
                {15, 0x18},
                {5, 0x18},
                {10, 0x18},
                {15, 0x18},
                {20, 0x18},
                {30, 0x18},
                {35, 0x18},
                {40, 0x18}})
        .Data();
}

// A Japanese Red whose Route 1 holds species it names in kana, through its GetMonName.
QByteArray JapaneseRom() {
    const qint32 wildTable = 0xCF61;
    const qint32 route1 = 0xD300;
    const qint32 nameTable = 0x2C000;
    const std::vector<std::pair<int, QString>> slotSpecies = {
        {16, QStringLiteral("ポッポ")},      {19, QStringLiteral("コラッタ")},
        {16, QStringLiteral("ポッポ")},      {21, QStringLiteral("オニスズメ")},
        {19, QStringLiteral("コラッタ")},    {17, QStringLiteral("ピジョン")},
        {20, QStringLiteral("ラッタ")},      {25, QStringLiteral("ピカチュウ")},
        {114, QStringLiteral("モンジャラ")}, {72, QStringLiteral("メノクラゲ")}};
    std::vector<corvessa::EncounterSlot> slotList;
    names::Names stored;
    int level = 3;
    for (const auto& [index, name] : slotSpecies) {
        slotList.push_back({quint8(level++), quint8(names::CodeOf(index))});
        stored[index] = name;
    }
    RomBuilder rom = ReleaseRom(release_headers::JapanRed, wildTable, 248, 0x40000);
    rom.Pointer(12, route1, wildTable).Block(route1, 25, slotList);
    QByteArray bytes = rom.Data();
    names::WriteNames(bytes, nameTable, stored, names::JapaneseWidth, corvessa::Charset::Japanese);
    names::PutMonNameCode(bytes, 0x3000, nameTable, names::JapaneseWidth, true);
    return bytes;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvessa"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvessa"));
    const QByteArray mode = argc == 3 ? QByteArray(argv[2]) : QByteArray();
    const bool fishing = mode == "fishing";
    const bool find = mode == "find";
    const bool japanese = mode == "japanese";
    const bool mapWindow = mode == "map";
    bool sized = false;
    const int points = mode.toInt(&sized);
    if (argc != 2 && !fishing && !find && !japanese && !mapWindow && !(sized && points > 0)) {
        std::fprintf(stderr, "usage: screenshot <png file> [fishing|find|japanese|map|points]\n");
        return 2;
    }
    if (sized)
        QApplication::setFont(QFont(QApplication::font().family(), points));
    const QString output = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir folder;
    const QString rom = folder.filePath(QStringLiteral("Pokemon Red.gb"));
    const QByteArray bytes = japanese    ? JapaneseRom()
                             : mapWindow ? map_fixture::Build(map_fixture::RedPlaces()).Data()
                                         : FixtureRom();
    if (!WriteFileBytes(rom, bytes))
        return 1;

    TCorvessa window;
    window.show();
    window.OpenRomFile(rom);
    auto* maps = window.findChild<QComboBox*>(QStringLiteral("MapCombo"));
    const int map = japanese || mapWindow ? 12 : 32;
    maps->setCurrentIndex(map);
    emit maps->activated(map);
    if (japanese) {
        window.findChild<QListWidget*>(QStringLiteral("LandSpeciesList"))->setCurrentRow(7);
    } else if (fishing) {
        window.findChild<QTabWidget*>(QStringLiteral("TableTabs"))
            ->setCurrentWidget(window.findChild<QWidget*>(QStringLiteral("FishingTab")));
        window.findChild<QListWidget*>(QStringLiteral("FishingSpeciesList"))->setCurrentRow(1);
    } else {
        window.findChild<QListWidget*>(QStringLiteral("LandSpeciesList"))->setCurrentRow(2);
    }

    int status = 1;
    if (mapWindow) {
        window.findChild<QAction*>(QStringLiteral("MapAction"))->trigger();
        MapWindow* shown = window.MapView();
        shown->SetZoom(3);
        shown->resize(400, 320);
        QTimer::singleShot(1000, shown, [&status, shown, output] {
            // Drawn by the widgets themselves: the window may not be at its new size on screen.
            status = shown->grab().save(output) ? 0 : 1;
            QApplication::quit();
        });
        QApplication::exec();
        return status;
    }
    if (find) {
        QTimer::singleShot(500, &window, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* species = dialog->findChild<QComboBox*>(QStringLiteral("Species1"));
            species->lineEdit()->setText(QStringLiteral("Tentacool"));
            species->completer()->popup()->hide();
            QTimer::singleShot(500, dialog, [&status, dialog, output] {
                const QPixmap shot = dialog->screen()->grabWindow(dialog->winId());
                status = shot.save(output) ? 0 : 1;
                dialog->reject();
                QApplication::quit();
            });
        });
        QTimer::singleShot(0, &window, [&window] {
            window.findChild<QAction*>(QStringLiteral("FindSpeciesAction"))->trigger();
        });
        QApplication::exec();
        return status;
    }
    QTimer::singleShot(1000, &window, [&] {
        const QPixmap shot = window.screen()->grabWindow(window.winId());
        status = shot.save(output) ? 0 : 1;
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
