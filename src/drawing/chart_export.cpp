#include "drawing/chart_export.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <png.h>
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
#include <memory>
#include <new>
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

namespace {

wxString ErrnoText(int err) { return wxString::FromUTF8(std::strerror(err)); }

// Keeps the toolkit's own error messages (an image handler that fails logs
// one) out of the user's way: the caller reports the failure in one line.
class QuietLog {
public:
    QuietLog() : m_previous(wxLog::EnableLogging(false)) {}
    ~QuietLog() { wxLog::EnableLogging(m_previous); }

private:
    bool m_previous;
};

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// The window's memory bitmap is a Cairo image under the same graphics
// context; drawing on one directly gives the same pixels and needs no
// display, so pictures can be made where there is none. Null when the image
// cannot be made.
Surface DrawSurface(const DrawingFunction& draw, const wxSize& size) {
    wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y));
    if (!renderer || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_t* cr = cairo_create(surface.get());
    if (wxGraphicsContext* gc = renderer->CreateContextFromNativeContext(cr)) {
        GiveContextSize(*gc, size);
        // As a memory device context sets it up: lines of odd width
        // sit on whole pixels.
        gc->SetContentScaleFactor(1.0);
        wxGCDC dc(gc); // owns gc
        draw(dc);
    } else {
        surface.reset();
    }
    cairo_destroy(cr);
    if (surface) cairo_surface_flush(surface.get());
    return surface;
}

// Cairo keeps a pixel of such an image as one native-endian word 0xXXRRGGBB.
wxImage SurfaceImage(cairo_surface_t* surface) {
    const int width = cairo_image_surface_get_width(surface),
              height = cairo_image_surface_get_height(surface);
    wxImage image;
    if (!image.Create(width, height, false)) return image;
    const unsigned char* row = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* out = image.GetData();
    for (int y = 0; y < height; ++y, row += stride) {
        const auto* pixel = reinterpret_cast<const std::uint32_t*>(row);
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = static_cast<unsigned char>(pixel[x] >> 16);
            out[1] = static_cast<unsigned char>(pixel[x] >> 8);
            out[2] = static_cast<unsigned char>(pixel[x]);
        }
    }
    return image;
}

void AppendPng(png_structp png, png_bytep data, png_size_t length) {
    try {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void FlushPng(png_structp) {}

// The image as an 8-bit RGB PNG, written from its rows as they are (no copy
// of the picture). Each row is filtered against the one above: a chart is
// mostly rows that repeat, so the file is as small as with every filter
// tried, in a fraction of the time. No C++ object lives across the setjmp.
bool EncodeSurfacePng(cairo_surface_t* surface, std::string& bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const png_uint_32 width = static_cast<png_uint_32>(cairo_image_surface_get_width(surface));
    const png_uint_32 height = static_cast<png_uint_32>(cairo_image_surface_get_height(surface));
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* const data = cairo_image_surface_get_data(surface);
    volatile bool ok = false; // read after a longjmp
    bytes.clear();
    if (info && !setjmp(png_jmpbuf(png))) {
        png_set_write_fn(png, &bytes, AppendPng, FlushPng);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_write_info(png, info);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        png_set_bgr(png); // the word's bytes are B, G, R, X in memory
        png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
        for (png_uint_32 y = 0; y < height; ++y)
            png_write_row(png, data + static_cast<std::ptrdiff_t>(y) * stride);
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    if (!ok) bytes.clear();
    return ok;
}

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

// clipsAtCentre: the drawing's origin is the centre (a chart's layers), and
// its clip rectangles are moved to where it is.
bool RenderSvg(const DrawingFunction& draw, const wxSize& size, bool clipsAtCentre, std::string& bytes,
               wxString& reason) {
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
        draw(dc);
    } // the closing tags are written here
    // A full temporary folder would leave the drawing cut short.
    if (!file.Read(bytes) || bytes.find("</svg>") == std::string::npos) {
        reason = "cannot write the SVG drawing to the temporary folder";
        return false;
    }
    if (clipsAtCentre) PlaceSvgClipRects(bytes, size.x / 2, size.y / 2);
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
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(AppendToString, &bytes, pageWidthPt, pageHeightPt);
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

namespace {

bool RenderPdf(const DrawingFunction& draw, const wxSize& size, std::string& bytes, wxString& reason) {
    // One page the size of the chart at 96 pixels per inch (a PDF point is 1/72 inch).
    constexpr double kPointsPerPixel = 72.0 / 96.0;
    return DrawPdfPages(
        size.x * kPointsPerPixel, size.y * kPointsPerPixel, size, "",
        [&draw](wxDC& dc, int) {
            draw(dc);
            return false;
        },
        bytes, reason);
}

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
    result.message = writer.ErrorText();
    if (result.message.empty()) result.message = "cannot write the file";
    return result;
}

ChartExportResult WriteBitmapFile(const wxBitmap& bitmap, ChartFormat format, const wxString& path) {
    std::string bytes;
    if (!EncodeBitmap(bitmap, format, bytes)) {
        ChartExportResult result;
        result.message = wxString("cannot encode the picture as ") + ChartFormatName(format);
        return result;
    }
    return WriteBytesAtomically(bytes, path);
}

namespace {

bool Render(const DrawingFunction& draw, bool clipsAtCentre, const wxSize& size, ChartFormat format,
            std::string& bytes, wxString& reason) {
    switch (format) {
    case ChartFormat::Bmp:
    case ChartFormat::Png:
        if (const Surface surface = DrawSurface(draw, size)) {
            if (format == ChartFormat::Png ? EncodeSurfacePng(surface.get(), bytes)
                                           : EncodeImage(SurfaceImage(surface.get()), format, bytes))
                return true;
        }
        reason = wxString("cannot encode the picture as ") + ChartFormatName(format);
        return false;
    case ChartFormat::Svg:
        return RenderSvg(draw, size, clipsAtCentre, bytes, reason);
    case ChartFormat::Pdf:
        return RenderPdf(draw, size, bytes, reason);
    }
    return false;
}

} // namespace

bool RenderChart(mpWindow& chart, const wxSize& size, ChartFormat format, std::string& bytes,
                 wxString& reason) {
    return Render([&chart, &size](wxDC& dc) { chart.RenderTo(dc, size); }, true, size, format, bytes, reason);
}

bool RenderDrawing(const DrawingFunction& draw, const wxSize& size, ChartFormat format, std::string& bytes,
                   wxString& reason) {
    return Render(draw, false, size, format, bytes, reason);
}

ChartExportResult WriteChartFile(mpWindow& chart, const wxSize& size, ChartFormat format,
                                 const wxString& path) {
    ChartExportResult result;
    std::string bytes;
    if (!RenderChart(chart, size, format, bytes, result.message)) return result;
    return WriteBytesAtomically(bytes, path);
}
