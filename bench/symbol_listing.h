#pragma once

#include <QByteArray>

// A build's symbol file for BenchImage(titleLetter), lines long, as rgblink writes one: a
// comment, then "bank:addr Label" sorted by bank and address, ROM labels and local ones among
// them, then RAM labels. The wild table and its loader stand at their places in the image;
// the others are plausible names of routines and data.
QByteArray BenchSymbolFile(char titleLetter, int lines);
