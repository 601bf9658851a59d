// SPDX-License-Identifier: GPL-3.0-or-later
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// A shade is aimed a little past the line, so the antialiased rims of thin
// strokes, lighter than the colour itself, still read.
constexpr double ShadeContrast = ReadableContrast + 0.5;

double Linear(double AChannel)
{
    return AChannel <= 0.04045 ? AChannel / 12.92 : std::pow((AChannel + 0.055) / 1.055, 2.4);
}

// Lightness is the one thing that moves; hue and saturation stay, so the
// shade still reads as the colour the user chose.
QColor WithLightness(const QColor& AColor, double ALightness)
{
    const QColor Hsl = AColor.toHsl();
    // Rounded to the 8-bit channels the screen gets, so the contrast
    // measured is the contrast painted.
    return QColor(
        QColor::fromHslF(Hsl.hslHueF(), Hsl.hslSaturationF(), static_cast<float>(ALightness))
            .rgb());
}

// Luminance grows with lightness, so the least change that reaches the
// aimed contrast is found by halving the span between AColor and the far end.
// When even the end falls short, the end is what comes back.
QColor Search(const QColor& AColor, const QColor& ABackground, double AEnd)
{
    double Near = AColor.toHsl().lightnessF();
    double Far = AEnd;
    for (int Step = 0; Step < 24; ++Step) {
        const double Middle = (Near + Far) / 2;
        if (ContrastRatio(WithLightness(AColor, Middle), ABackground) >= ShadeContrast)
            Far = Middle;
        else
            Near = Middle;
    }
    return WithLightness(AColor, Far);
}

} // namespace

double RelativeLuminance(const QColor& AColor)
{
    const QColor Rgb = AColor.toRgb();
    return 0.2126 * Linear(Rgb.redF()) + 0.7152 * Linear(Rgb.greenF()) +
           0.0722 * Linear(Rgb.blueF());
}

double ContrastRatio(const QColor& AColor, const QColor& ABackground)
{
    const double A = RelativeLuminance(AColor);
    const double B = RelativeLuminance(ABackground);
    return (std::max(A, B) + 0.05) / (std::min(A, B) + 0.05);
}

QColor ReadableOn(const QColor& AColor, const QColor& ABackground)
{
    if (!AColor.isValid() || !ABackground.isValid() ||
        ContrastRatio(AColor, ABackground) >= ReadableContrast)
        return AColor;
    // Black or white always reaches 4.5 on one side; of the two shades
    // that do, the one nearer the chosen colour wins.
    const QColor Lighter = Search(AColor, ABackground, 1);
    const QColor Darker = Search(AColor, ABackground, 0);
    const bool LighterReads = ContrastRatio(Lighter, ABackground) >= ReadableContrast;
    const bool DarkerReads = ContrastRatio(Darker, ABackground) >= ReadableContrast;
    if (LighterReads != DarkerReads)
        return LighterReads ? Lighter : Darker;
    const double Lightness = AColor.toHsl().lightnessF();
    return std::abs(Lighter.toHsl().lightnessF() - Lightness) <=
                   std::abs(Darker.toHsl().lightnessF() - Lightness)
               ? Lighter
               : Darker;
}
