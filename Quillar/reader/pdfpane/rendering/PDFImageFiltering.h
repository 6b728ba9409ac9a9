#pragma once
// How an image is sampled where it is drawn: nearest for one drawn at its own pixel density (its pixels reach the
// screen one to one), linear for one stretched.

namespace quillar {

enum class PDFImageFiltering { nearest, linear };

}  // namespace quillar
