#include "fullwindow.h"

#include "controls.h"
#include "sharedrows.h"

using namespace Qt::StringLiterals;

WindowDefinition FullWindowDefinition(const WebPaneParts &web)
{
    WindowDefinition window{
        u"QuorvaneLinesiftV3"_s,
        QSize(484, 510),
        false,
        BoxesAndCaption(),
        {StartBinding(StartButton::DisabledDuringRun)},
        {StartKeys()},
    };
    window.controls.insert(
        window.controls.end(),
        {
            StartButtonRow(QRect(388, 8, 80, 288)),
            {u"标签2"_s, ControlKind::MultiLineLabel, MakeMultiLineLabel, QRect(24, 232, 88, 64),
             u"如：\r\n11111\r\n22222\r\n33333\r\n44444"_s, false},
            {u"标签3"_s, ControlKind::MultiLineLabel, MakeMultiLineLabel, QRect(152, 232, 88, 64),
             u"如：\r\n22222\r\n33333\r\n"_s, false},
            {u"标签4"_s, ControlKind::MultiLineLabel, MakeMultiLineLabel, QRect(280, 232, 88, 64),
             u"结果：\r\n11111\r\n44444"_s, false},
            // The banner's line is a build setting of the web pane's, given to it by its factory.
            {u"超级链接框1"_s, ControlKind::LinkBanner, web.linkBanner, QRect(8, 312, 456, 32), QString(), false},
            {u"互联网浏览器1"_s, ControlKind::WebPane, web.webPane, QRect(7, 346, 464, 128), QString(), true},
        });
    window.bindings.push_back({QString(), WindowEvent::Created, web.windowCreated});
    return window;
}
