#include "window/chart/chart_export.h"

#ifndef PMX_NO_PDF
#include <cairo-pdf.h>
#include <cairo.h>
#endif
#include <stdlib.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "chartkit/mp_window.h"
#include "records/atomic_file_writer.h"
#include "report/report_texts.h"

namespace {

wxString ErrnoText(int err) {
    return wxString::FromUTF8(std::strerror(err));
}

// Keeps the toolkit's own error messages (an image handler that fails logs
// one) out of the user's way: the caller reports the failure in one line.
class QuietLog {
  public:
    QuietLog() : m_previous(wxLog::EnableLogging(false)) {}
    ~QuietLog() { wxLog::EnableLogging(m_previous); }

  private:
    bool m_previous;
};

#ifdef PMX_NO_PDF
wxImage DrawImage(mpWindow& chart, const wxSize& size) {
    wxBitmap bitmap(size, 24);
    if (!bitmap.IsOk()) return wxImage();
    {
        wxMemoryDC dc(bitmap);
        chart.RenderTo(dc, size);
    }
    return bitmap.ConvertToImage();
}
#else
// The window's memory bitmap is a Cairo image under the same graphics
// context; drawing on one directly gives the same pixels and needs no
// display, so pictures can be made where there is none.
wxImage DrawImage(mpWindow& chart, const wxSize& size) {
    wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
    wxImage image;
    if (renderer && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(surface);
        if (wxGraphicsContext* gc = renderer->CreateContextFromNativeContext(cr)) {
            GiveContextSize(*gc, size);
            // As a memory device context sets it up: lines of odd width
            // sit on whole pixels.
            gc->SetContentScaleFactor(1.0);
            wxGCDC dc(gc); // owns gc
            chart.RenderTo(dc, size);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        if (image.Create(size, false)) {
            const unsigned char* row = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            unsigned char* out = image.GetData();
            for (int y = 0; y < size.y; ++y, row += stride) {
                const auto* pixel = reinterpret_cast<const std::uint32_t*>(row);
                for (int x = 0; x < size.x; ++x, out += 3) {
                    out[0] = static_cast<unsigned char>(pixel[x] >> 16);
                    out[1] = static_cast<unsigned char>(pixel[x] >> 8);
                    out[2] = static_cast<unsigned char>(pixel[x]);
                }
            }
        }
    }
    cairo_surface_destroy(surface);
    return image;
}
#endif

// A file in the temporary folder that lives as long as this object: the SVG
// device context writes to a named file only.
class TemporaryFile {
  public:
#ifdef _WIN32
    TemporaryFile() {
        const wxString name = wxFileName::CreateTempFileName("pmx-chart");
        if (name.empty()) {
            m_error = EACCES;
            return;
        }
        m_path = name.utf8_string();
    }
    ~TemporaryFile() {
        if (!m_path.empty()) wxRemoveFile(wxString::FromUTF8(m_path));
    }
#else
    TemporaryFile() {
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/pmx-chart-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            m_error = errno;
            return;
        }
        close(fd);
        m_path = pattern;
    }
    ~TemporaryFile() {
        if (!m_path.empty()) unlink(m_path.c_str());
    }
#endif
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool IsOk() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }
    int Error() const { return m_error; }
    bool Read(std::string& bytes) const {
#ifdef _WIN32
        std::ifstream in(wxString::FromUTF8(m_path).wc_str(), std::ios::binary);
#else
        std::ifstream in(m_path, std::ios::binary);
#endif
        if (!in) return false;
        std::ostringstream all;
        all << in.rdbuf();
        bytes = all.str();
        return !in.bad();
    }

  private:
    std::string m_path;
    int m_error = 0;
};

} // namespace

void PlaceSvgClipRects(std::string& svg, int originX, int originY) {
    // The SVG context writes its clip rectangles in the layers' centre-origin
    // coordinates but places the clipping group at the page's top left, while
    // every drawing group carries the origin as a translation. The same
    // translation on each clip rectangle puts it over the plot area.
    static const std::string kClipRect = "<rect id=\"cliprect";
    const std::string translation =
        " transform=\"translate(" + std::to_string(originX) + " " + std::to_string(originY) + ")\"";
    for (std::size_t at = svg.find(kClipRect); at != std::string::npos; at = svg.find(kClipRect, at + 1))
        svg.insert(at + 5, translation); // after "<rect"
}

namespace {

bool RenderSvg(mpWindow& chart, const wxSize& size, std::string& bytes, wxString& reason) {
    TemporaryFile file;
    if (!file.IsOk()) {
        reason = "cannot create a temporary file: " + ErrnoText(file.Error());
        return false;
    }
    {
        // 96 dots per inch: one chart pixel is one CSS pixel.
        wxSVGFileDC dc(wxString::FromUTF8(file.Path().c_str()), size.x, size.y, 96, "pmxflow chart");
        if (!dc.IsOk()) {
            reason = "cannot start the SVG drawing";
            return false;
        }
        chart.RenderTo(dc, size);
    } // the closing tags are written here
    // A full temporary folder would leave the drawing cut short.
    if (!file.Read(bytes) || bytes.find("</svg>") == std::string::npos) {
        reason = "cannot write the SVG drawing to the temporary folder";
        return false;
    }
    PlaceSvgClipRects(bytes, size.x / 2, size.y / 2);
    return true;
}

// A context made from a bare cairo context has no size, and the device
// context over it removes a clip by clipping to that size: to nothing, so
// everything drawn after the first clipped curve would vanish. The size is
// protected; a pointer to the member taken in a derived class reaches it.
struct ContextSize : wxGraphicsContext {
    static constexpr wxDouble wxGraphicsContext::*kWidth = &ContextSize::m_width;
    static constexpr wxDouble wxGraphicsContext::*kHeight = &ContextSize::m_height;
};

} // namespace

void GiveContextSize(wxGraphicsContext& gc, const wxSize& size) {
    gc.*ContextSize::kWidth = size.x;
    gc.*ContextSize::kHeight = size.y;
}

#ifndef PMX_NO_PDF
namespace {

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

bool DrawPdfPages(double pageWidthPt, double pageHeightPt, const wxSize& pagePixels, const char* title,
                  const std::function<bool(wxDC&, int)>& drawPage, std::string& bytes, wxString& reason) {
    constexpr double kPointsPerPixel = 72.0 / 96.0;
    bytes.clear();
    wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
    if (!renderer) {
        reason = "the Cairo graphics renderer is not available";
        return false;
    }
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendToString, &bytes, pageWidthPt, pageHeightPt);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "pmxflow");
    if (title && *title) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kPointsPerPixel, kPointsPerPixel);
    bool drawn = true;
    for (int page = 1, more = true; more; ++page) {
        wxGraphicsContext* gc = renderer->CreateContextFromNativeContext(cr);
        if (!gc) {
            drawn = false;
            break;
        }
        GiveContextSize(*gc, pagePixels);
        {
            wxGCDC dc(gc); // owns gc
            more = drawPage(dc, page);
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (!drawn) {
        reason = "cannot start the PDF drawing";
        return false;
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        reason = wxString("cannot draw the PDF: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}
#endif

namespace {

#ifdef PMX_NO_PDF
bool RenderPdf(mpWindow&, const wxSize&, std::string&, wxString& reason) {
    reason = wxString::FromUTF8(report_texts::kNoPdfHere);
    return false;
}
#else
bool RenderPdf(mpWindow& chart, const wxSize& size, std::string& bytes, wxString& reason) {
    // One page the size of the chart at 96 pixels per inch (a PDF point is 1/72 inch).
    constexpr double kPointsPerPixel = 72.0 / 96.0;
    return DrawPdfPages(size.x * kPointsPerPixel, size.y * kPointsPerPixel, size, "",
                        [&chart, &size](wxDC& dc, int) {
                            chart.RenderTo(dc, size);
                            return false;
                        },
                        bytes, reason);
}
#endif

} // namespace

bool ChartFormatForPath(const wxString& path, ChartFormat& format) {
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == "bmp")
        format = ChartFormat::Bmp;
    else if (extension == "png")
        format = ChartFormat::Png;
    else if (extension == "svg")
        format = ChartFormat::Svg;
    else if (extension == "pdf")
        format = ChartFormat::Pdf;
    else
        return false;
    return true;
}

const char* ChartFormatName(ChartFormat format) {
    switch (format) {
    case ChartFormat::Bmp:
        return "BMP";
    case ChartFormat::Png:
        return "PNG";
    case ChartFormat::Svg:
        return "SVG";
    case ChartFormat::Pdf:
        return "PDF";
    }
    return "";
}

bool EncodeBitmap(const wxBitmap& bitmap, ChartFormat format, std::string& bytes) {
    return bitmap.IsOk() && EncodeImage(bitmap.ConvertToImage(), format, bytes);
}

bool EncodeImage(wxImage image, ChartFormat format, std::string& bytes) {
    if (format != ChartFormat::Bmp && format != ChartFormat::Png) return false;
    // Each row against the one above (libpng's PNG_FILTER_UP): a chart is
    // mostly rows that repeat, so the file is as small as with every filter
    // tried, in about half the time.
    constexpr int kPngFilterUp = 0x20;
    if (image.IsOk()) image.SetOption(wxIMAGE_OPTION_PNG_FILTER, kPngFilterUp);
    const wxBitmapType type = format == ChartFormat::Png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_BMP;
    if (!wxImage::FindHandler(type)) {
        if (type == wxBITMAP_TYPE_PNG)
            wxImage::AddHandler(new wxPNGHandler);
        else
            wxImage::AddHandler(new wxBMPHandler);
    }
    wxMemoryOutputStream out;
    QuietLog quiet;
    if (!image.IsOk() || !image.SaveFile(out, type)) return false;
    bytes.assign(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return !bytes.empty();
}

ChartExportResult WriteBytesAtomically(const std::string& bytes, const wxString& path) {
    ChartExportResult result;
    AtomicFileWriter writer(path);
    if (writer.IsOpen() && writer.Write(bytes) && writer.Commit()) {
        result.ok = true;
        return result;
    }
    result.reason = writer.ErrorText();
    if (result.reason.empty()) result.reason = "cannot write the file";
    return result;
}

ChartExportResult WriteBitmapFile(const wxBitmap& bitmap, ChartFormat format, const wxString& path) {
    std::string bytes;
    if (!EncodeBitmap(bitmap, format, bytes)) {
        ChartExportResult result;
        result.reason = wxString("cannot encode the picture as ") + ChartFormatName(format);
        return result;
    }
    return WriteBytesAtomically(bytes, path);
}

bool RenderChart(mpWindow& chart, const wxSize& size, ChartFormat format, std::string& bytes,
                 wxString& reason) {
    switch (format) {
    case ChartFormat::Bmp:
    case ChartFormat::Png:
        if (EncodeImage(DrawImage(chart, size), format, bytes)) return true;
        reason = wxString("cannot encode the picture as ") + ChartFormatName(format);
        return false;
    case ChartFormat::Svg:
        return RenderSvg(chart, size, bytes, reason);
    case ChartFormat::Pdf:
        return RenderPdf(chart, size, bytes, reason);
    }
    return false;
}

ChartExportResult WriteChartFile(mpWindow& chart, const wxSize& size, ChartFormat format,
                                 const wxString& path) {
    ChartExportResult result;
    std::string bytes;
    if (!RenderChart(chart, size, format, bytes, result.reason)) return result;
    return WriteBytesAtomically(bytes, path);
}
