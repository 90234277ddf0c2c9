/*
 * Answers the check box indicator's width, height and label spacing with the class's constants,
 * and hands every other metric to the wrapped style.
 */
#include "widgets/CheckBoxMetricsStyle.h"

int CheckBoxMetricsStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                      const QWidget* widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return IndicatorSize;
    case PM_CheckBoxLabelSpacing:
        return LabelSpacing;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}
