// Long series are drawn per pixel column; the picture must stay that of
// drawing every segment.
#include <cmath>
#include <random>

#include "chart_fixture.h"
#include "chartkit/mp_fxy_vector.h"
#include "chartkit/mp_scale_x.h"
#include "chartkit/mp_scale_y.h"
#include "tools/every_segment_series.h"

namespace {

// Checks that a series which thins out a long record draws the same picture as one that draws
// every segment, spikes included. Both series get the same samples, and the fixture renders one at
// a time with the axes and compares the two images pixel by pixel. A test must load the series,
// add one to the window and fit or set the view first, since rendering swaps the layers but does
// not fit again. Sorted times may differ in a few pixels, unsorted ones in none.
struct Samples {
    std::vector<float> times, values;
};

// Time i is i itself, which a float holds exactly up to 2^24, so the tests can use an index as a
// time. The sine repeats about every 251000 samples.
Samples Noisy(std::size_t n, unsigned seed) {
    Samples s;
    s.times.resize(n);
    s.values.resize(n);
    std::mt19937 rng(seed);
    std::normal_distribution<float> noise(0, 2.5f);
    for (std::size_t i = 0; i < n; ++i) {
        s.times[i] = static_cast<float>(i);
        s.values[i] = 20 + 8 * std::sin(static_cast<float>(i) / 40000.0f) + noise(rng);
    }
    return s;
}

class LongSeriesTest : public ChartFixture {
protected:
    void SetUp() override {
        ChartFixture::SetUp();
        for (mpLayer* l : std::initializer_list<mpLayer*>{&fast, &plain}) {
            l->SetPen(wxPen(wxColour(0, 0, 255), 2));
            l->SetContinuity(true);
        }
        window->SetMarginBottom(35);
    }
    // The chart with axes and the given series, drawn at the current view.
    wxImage Picture(mpLayer& series) {
        window->DelAllLayers();
        window->AddLayer(&timeAxis);
        window->AddLayer(&valueAxis);
        window->AddLayer(&series);
        return Render();
    }
    // A pixel counts once, however many of its channels differ. Both images must have the same
    // size, because b is read with a's dimensions.
    static double DifferingShare(const wxImage& a, const wxImage& b) {
        const unsigned char* p = a.GetData();
        const unsigned char* q = b.GetData();
        const int n = a.GetWidth() * a.GetHeight();
        int differing = 0;
        for (int i = 0; i < n; ++i)
            if (p[3 * i] != q[3 * i] || p[3 * i + 1] != q[3 * i + 1] || p[3 * i + 2] != q[3 * i + 2])
                ++differing;
        return static_cast<double>(differing) / n;
    }

    mpScaleX timeAxis{"Vrijeme (h:m:s)", 2, true, false};
    mpScaleY valueAxis{"Protok", 2, true, false};
    mpFXYVector fast;
    EverySegmentSeries plain;
};

TEST_F(LongSeriesTest, MillionNoisySamplesLookAsWhenEverySegmentIsDrawn) {
    const Samples s = Noisy(1000000, 1);
    fast.SetData(s.times, s.values);
    plain.SetData(s.times, s.values);
    window->AddLayer(&fast);
    window->Fit();
    struct View {
        const char* what;
        double zoom;
        double shift; // of posX, in samples
    };
    for (const View& v :
         {View{"whole record", 1, 0}, View{"zoomed in", 30, 123457}, View{"panned", 1.4641, -300000}}) {
        // Layer 0 is the fast series on the first pass and the time axis that Picture left there
        // on later ones. The fast series goes in again because Picture(plain) took it out.
        window->DelLayer(0);
        window->AddLayer(&fast);
        window->Fit();
        ViewMapping view = ZoomView(window->GetView(), v.zoom);
        view.posX += v.shift;
        window->SetView(view);
        const wxImage reduced = Picture(fast);
        const wxImage every = Picture(plain);
        const double share = DifferingShare(reduced, every);
        RecordProperty(v.what, std::to_string(share));
        // The share is a fraction: 0.005 allows 500 pixels in a picture of 100000 and is printed
        // below as 0.5000 %.
        EXPECT_LE(share, 0.005) << v.what;
        std::printf("%s: %.4f %% of the pixels differ\n", v.what, share * 100);
    }
}

TEST_F(LongSeriesTest, EverySpikeStaysVisible) {
    Samples s = Noisy(1000000, 2);
    // The spikes' 55 is 27 above the sine's crest of 28, more than ten standard deviations of the
    // noise.
    std::vector<std::size_t> spikes{1234, 250001, 499999, 777777, 999998};
    for (std::size_t i : spikes) s.values[i] = 55; // single samples, far above the noise
    s.values[600000] = -20;                        // and one far below
    fast.SetData(s.times, s.values);
    window->AddLayer(&fast);
    window->Fit();
    const wxImage img = Picture(fast);
    const ViewMapping& v = window->GetView();
    for (std::size_t i : spikes) {
        const int x = PixelX(v, static_cast<double>(i)), y = PixelY(v, 55);
        EXPECT_GT(Count(img, x - 1, y - 1, x + 1, y + 1, IsBlue), 0) << "spike at " << i;
    }
    const int x = PixelX(v, 600000.0), y = PixelY(v, -20);
    EXPECT_GT(Count(img, x - 1, y - 1, x + 1, y + 1, IsBlue), 0);
}

TEST_F(LongSeriesTest, UnsortedTimesTakeThePlainPathWithTheSameResult) {
    // The loop below drops sample 12000 from time 12000 to 9000, so the times 9000 to 11999 occur
    // twice.
    Samples s = Noisy(20000, 3);
    // The meter's clock was set back during the record.
    for (std::size_t i = 12000; i < s.times.size(); ++i) s.times[i] -= 3000;
    fast.SetData(s.times, s.values);
    plain.SetData(s.times, s.values);
    ASSERT_FALSE(fast.GetData().Sorted());
    window->AddLayer(&fast);
    window->Fit();
    EXPECT_EQ(DifferingShare(Picture(fast), Picture(plain)), 0.0);
    double x1, y1, z1, x2, y2, z2;
    // Before the record, inside the doubled stretch, at its end, past it, and beyond the last
    // time, 16999.
    for (double t : {-100.0, 9000.5, 11999.0, 15000.2, 30000.0}) {
        plain.Rewind();
        ASSERT_TRUE(fast.FindNearestX(t, x1, y1, z1));
        ASSERT_TRUE(plain.FindNearestX(t, x2, y2, z2));
        EXPECT_EQ(x1, x2) << t;
        EXPECT_EQ(y1, y2) << t;
    }
}

} // namespace
