#pragma once

#include <QProxyStyle>

// The application's style with the check box measures of the classic desktop: a 13-pixel box
// and 3 pixels between box and caption. The window's check boxes are laid out for these, and
// wider measures would cut their captions.
class CheckBoxMetricsStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int IndicatorSize = 13;
    static constexpr int LabelSpacing = 3;

    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
