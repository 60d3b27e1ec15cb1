// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtWebEngine
import Orvanta.Stage
import Orvanta.Core

// A local HTML file or an https page on the stage. Web content gets no channel to the app.
Item {
    id: stage

    /// The slot this stage shows.
    property string slotId
    /// True for an https slot.
    property bool urlSlot
    /// The page: the https address, or the HTML file's URL.
    property url pageUrl
    /// Only tests with their own self-signed server turn this on.
    property bool acceptUntrustedCertificates: false
    property alias webView: web
    property alias controller: controller

    signal snackBar(string text)

    clip: true

    WebStageController {
        id: controller
        slotId: stage.slotId
        urlSlot: stage.urlSlot
        pageUrl: stage.pageUrl
        onEvaluate: (script, tag) => web.runJavaScript(script, function (result) {
            if (tag.length > 0)
                controller.scriptResult(tag, result)
        })
        onReloadRequested: web.reload()
        onSnackBarRequested: (text) => stage.snackBar(text)
    }

    BusyIndicator {
        objectName: "webStageAccessLoading"
        anchors.centerIn: parent
        visible: controller.accessLoading
        running: visible
    }

    Text {
        objectName: "webStageAccessError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 96, 560)
        visible: controller.accessErrorText.length > 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: controller.accessErrorText
        font: Theme.text.bodyMedium.font
        color: Theme.text.bodyMedium.color
    }

    WebEngineView {
        id: web
        objectName: "webStageView"
        anchors.fill: parent
        visible: controller.accessReady
        url: controller.accessReady ? stage.pageUrl : ""
        settings.javascriptEnabled: true
        // The host's guard limits file reads to the page's granted folder.
        settings.localContentCanAccessFileUrls: true
        settings.localContentCanAccessRemoteUrls: true
        settings.javascriptCanAccessClipboard: false
        settings.javascriptCanPaste: false
        onNavigationRequested: (request) => {
            if (!controller.navigationAllowed(web.url, request.url,
                    request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation, request.isMainFrame))
                request.reject()
        }
        onNewWindowRequested: (request) => controller.newWindowRequested(request.requestedUrl, request.userInitiated)
        onFeaturePermissionRequested: (securityOrigin, feature) =>
            web.grantFeaturePermission(securityOrigin, feature, controller.featureAllowed(feature))
        onLoadingChanged: (info) => {
            if (info.status === WebEngineView.LoadSucceededStatus)
                controller.loadFinished()
            else if (info.status === WebEngineView.LoadFailedStatus)
                controller.loadFailed(info.errorString, info.errorDomain)
        }
        onScrollPositionChanged: controller.scrollChanged(web.scrollPosition.y)
        onCertificateError: (error) => {
            if (stage.acceptUntrustedCertificates)
                error.acceptCertificate()
            else
                error.rejectCertificate()
        }
    }
}
