#pragma once

class QWidget;

// At a fractional scale (150 %), the style's frame of a list falls between device pixels
// and is cut away. The lists under root get a plain frame of the same width and colour,
// which Qt draws on whole device pixels.
void KeepListFrames(QWidget* root);
