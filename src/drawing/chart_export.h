#pragma once
#include <functional>
#include <string>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "settings/outcome.h"

class mpWindow;
class wxDC;
class wxGraphicsContext;

// Chart pictures as files: raster (BMP, PNG) and vector (SVG, PDF). Every
// writer builds the whole file in memory first and then replaces the target
// atomically, so a failure leaves the old file (or none) in place.
enum class ChartFormat { Bmp, Png, Svg, Pdf };

// The format named by the path's extension (case-insensitive); false when
// the extension is none of .bmp, .png, .svg, .pdf.
bool ChartFormatForPath(const wxString& path, ChartFormat& format);
const char* ChartFormatName(ChartFormat format);

// message: why it failed, for the caller's message.
using ChartExportResult = Outcome;

// A bitmap (what the window shows) encoded as BMP or PNG.
bool EncodeBitmap(const wxBitmap& bitmap, ChartFormat format, std::string& bytes);
bool EncodeImage(wxImage image, ChartFormat format, std::string& bytes);
ChartExportResult WriteBitmapFile(const wxBitmap& bitmap, ChartFormat format, const wxString& path);

// The chart drawn at size, as the screen would draw it at that size, in any
// format. Raster formats draw into a memory bitmap; SVG goes through the
// toolkit's SVG device context and PDF through a Cairo PDF surface with the
// toolkit's graphics context, so curves, axes and texts stay vectors.
bool RenderChart(mpWindow& chart, const wxSize& size, ChartFormat format, std::string& bytes,
                 wxString& reason);
ChartExportResult WriteChartFile(mpWindow& chart, const wxSize& size, ChartFormat format,
                                 const wxString& path);

// Another drawing in the same formats: draw paints the whole picture of size
// with its top left at (0, 0).
using DrawingFunction = std::function<void(wxDC&)>;
bool RenderDrawing(const DrawingFunction& draw, const wxSize& size, ChartFormat format, std::string& bytes,
                   wxString& reason);

// Moves the clip rectangles of an SVG written by the toolkit's SVG context,
// which drew with its device origin at (originX, originY), to where the
// drawing is.
void PlaceSvgClipRects(std::string& svg, int originX, int originY);

// Gives a context made from a bare cairo context (a PDF page) its size in
// the units it draws in. Without one, removing a clip clips to nothing.
void GiveContextSize(wxGraphicsContext& gc, const wxSize& size);

// A PDF of pages of pageWidthPt x pageHeightPt points, each drawn on a device
// context of pagePixels at 96 pixels per inch: drawPage draws page `page`
// (from 1) and says whether another follows. False with the reason when
// nothing could be drawn.
bool DrawPdfPages(double pageWidthPt, double pageHeightPt, const wxSize& pagePixels, const char* title,
                  const std::function<bool(wxDC&, int)>& drawPage, std::string& bytes, wxString& reason);

// Writes bytes to path atomically.
ChartExportResult WriteBytesAtomically(const std::string& bytes, const wxString& path);
