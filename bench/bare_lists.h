#pragma once

#include "corvessa.h"

#include <QList>
#include <QListWidget>
#include <QStringList>
#include <QWidget>
#include <array>

// The map switches' baseline: four bare lists the size of the window's, side by side in a
// plain widget.
class BareLists : public QWidget {
  public:
    explicit BareLists(const TCorvessa& sizes) {
        static constexpr std::array<const char*, 4> Names = {"LandSpeciesList", "LandLevelList",
                                                             "WaterSpeciesList", "WaterLevelList"};
        int x = 0;
        for (size_t i = 0; i < Names.size(); ++i) {
            const QWidget* like = sizes.findChild<QWidget*>(QLatin1String(Names[i]));
            Lists[i] = new QListWidget(this);
            Lists[i]->setGeometry(x, 0, like->width(), like->height());
            x += like->width();
        }
    }
    // Clears each list and fills it with its rows.
    void Show(const QList<QStringList>& rows) {
        for (size_t i = 0; i < Lists.size(); ++i) {
            Lists[i]->clear();
            Lists[i]->addItems(rows[qsizetype(i)]);
        }
    }

  private:
    std::array<QListWidget*, 4> Lists{};
};
