#pragma once

#include "measures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>

// The median time of one map switch, painted, of the program and of its baseline.
struct SwitchTimes {
    double Ours = 0;
    double Baseline = 0;
};

// Switches to each of maps in turn, rounds times, with ours and with theirs in alternate
// rounds, so that a machine that speeds up or slows down during the run weighs on both alike;
// both windows stay shown throughout. Each switch is timed until its paint is done.
template <typename Ours, typename Theirs>
SwitchTimes MedianSwitches(int rounds, int maps, Ours ours, Theirs theirs) {
    QList<double> oursTimes, theirTimes;
    QElapsedTimer timer;
    const auto round = [&](auto& change, QList<double>& times) {
        for (int map = 0; map < maps; ++map) {
            timer.start();
            change(map);
            QCoreApplication::processEvents();
            times << double(timer.nsecsElapsed());
        }
    };
    for (int i = 0; i < rounds; ++i) {
        round(ours, oursTimes);
        round(theirs, theirTimes);
    }
    return {Median(oursTimes), Median(theirTimes)};
}
