import QtQuick
import Duovella

// The metric detail sheet's content: a small navigation bar with "完成", then a scrolling column of
// the header card and the kind's section. `fittedSheetHeight` is the height the presenting sheet
// takes: the kind's first height, then whatever the measured content asks for.
Item {
    id: sheet
    property string kind: "stress"
    property var snapshot
    property bool isPartner: false
    readonly property alias fittedSheetHeight: fitter.value
    signal doneRequested()

    readonly property var header: MetricDetailPresentation.header(kind, snapshot, isPartner)
    readonly property color accent: header.accent
    // The padded scroll content's height.
    readonly property real contentHeight: content.implicitHeight + 10 + 26

    QtObject {
        id: fitter
        property real value: MetricDetailPresentation.initialSheetHeight(sheet.kind)
    }
    function refit() {
        fitter.value = MetricDetailPresentation.fitHeight(contentHeight, fitter.value)
    }
    onKindChanged: {
        fitter.value = MetricDetailPresentation.initialSheetHeight(kind)
        refit()
    }
    onContentHeightChanged: refit()
    Component.onCompleted: refit()

    Rectangle {
        anchors.fill: parent
        color: Theme.canvasBase
    }

    Item {
        id: navigationBar
        objectName: "detailNavigationBar"
        width: parent.width
        height: 44
        RoundedText {
            objectName: "detailTitle"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * (doneButton.width + 16))
            text: MetricDetailPresentation.navigationTitle(sheet.kind)
            font.pixelSize: TextStyles.headline
            font.weight: Font.DemiBold
            color: Theme.inkPrimary
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
        Item {
            id: doneButton
            objectName: "detailDoneButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: doneText.implicitWidth + 8
            height: 44
            RoundedText {
                id: doneText
                anchors.centerIn: parent
                text: "完成"
                font.pixelSize: TextStyles.subheadline
                font.weight: Font.Bold
                color: sheet.accent
                opacity: doneTouch.pressed ? 0.5 : 1
            }
            MouseArea {
                id: doneTouch
                anchors.fill: parent
                onClicked: sheet.doneRequested()
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "detailScroll"
        anchors.top: navigationBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        contentWidth: width
        contentHeight: sheet.contentHeight
        // Bounces only when there is something to scroll.
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        interactive: contentHeight > height

        Column {
            id: content
            objectName: "detailContent"
            x: 18
            y: 10
            width: scroller.width - 36
            spacing: 14

            // Header card.
            Rectangle {
                objectName: "detailHeaderCard"
                width: parent.width
                height: headerRow.implicitHeight + 32
                radius: 24
                color: Theme.settingsCardFill
                Row {
                    id: headerRow
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 14
                    MascotCharacterView {
                        id: headerMascot
                        objectName: "detailMascot"
                        anchors.verticalCenter: parent.verticalCenter
                        style: sheet.header.avatarStyle
                        mood: sheet.header.mood
                        size: 62
                        animated: true
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: headerRow.width - headerMascot.width - headerRow.spacing
                        spacing: 4
                        Row {
                            spacing: 6
                            width: parent.width
                            RoundedText {
                                id: nameText
                                objectName: "detailName"
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, parent.width - syncBadge.width - parent.spacing)
                                text: sheet.header.name
                                font.pixelSize: TextStyles.headline
                                font.weight: Font.ExtraBold
                                color: Theme.inkPrimary
                                elide: Text.ElideRight
                            }
                            Rectangle {
                                id: syncBadge
                                anchors.verticalCenter: parent.verticalCenter
                                width: syncText.implicitWidth + 16
                                height: syncText.implicitHeight + 6
                                radius: height / 2
                                color: Theme.withOpacity(sheet.accent, 0.14)
                                RoundedText {
                                    id: syncText
                                    objectName: "detailSyncText"
                                    anchors.centerIn: parent
                                    text: sheet.header.syncText
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                    color: sheet.accent
                                }
                            }
                        }
                        RoundedText {
                            objectName: "detailHeadline"
                            width: parent.width
                            text: sheet.header.headline
                            font.pixelSize: 24
                            font.weight: Font.ExtraBold
                            color: Theme.inkPrimary
                            wrapMode: Text.Wrap
                        }
                        RoundedText {
                            objectName: "detailSubText"
                            visible: text !== ""
                            width: parent.width
                            text: sheet.header.subText
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: Theme.inkSecondary
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }

            // Stress section.
            Column {
                id: stressSection
                objectName: "stressSection"
                visible: sheet.kind === "stress"
                width: parent.width
                spacing: 14
                readonly property var detail: MetricDetailPresentation.stressDetail(sheet.snapshot, stressScale.width)

                Rectangle {
                    width: parent.width
                    height: scaleColumn.implicitHeight + 32
                    radius: 22
                    color: Theme.settingsCardFill
                    Column {
                        id: scaleColumn
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 10
                        RoundedText {
                            text: "四档身心状态刻度尺"
                            font.pixelSize: TextStyles.subheadline
                            font.weight: Font.Bold
                            color: Theme.inkPrimary
                        }
                        Item {
                            id: stressScale
                            objectName: "stressScale"
                            width: parent.width
                            height: 18
                            Row {
                                objectName: "stressBands"
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width
                                spacing: 4
                                opacity: stressSection.detail.scaleOpacity
                                Repeater {
                                    model: 4
                                    Rectangle {
                                        required property int index
                                        width: (stressScale.width - 12) / 4
                                        height: 10
                                        radius: 5
                                        color: MetricDetailPresentation.stressBandColor(index)
                                    }
                                }
                            }
                            // The ring straddles the circle's edge.
                            Rectangle {
                                objectName: "stressMarker"
                                visible: stressSection.detail.hasReading
                                x: stressSection.detail.markerX - 1.75
                                y: -1.75
                                width: 21.5
                                height: 21.5
                                radius: width / 2
                                color: MetricDetailPresentation.markerFill
                                border.width: 3.5
                                border.color: sheet.accent
                            }
                        }
                        Item {
                            width: parent.width
                            height: bandLabels.implicitHeight
                            Row {
                                id: bandLabels
                                width: parent.width
                                readonly property var labels: ["0~32 松弛", "33~55 平稳", "56~75 忙碌", "76+ 求抱抱"]
                                readonly property real labelsWidth: l0.implicitWidth + l1.implicitWidth + l2.implicitWidth + l3.implicitWidth
                                spacing: Math.max(0, (width - labelsWidth) / 3)
                                RoundedText { id: l0; text: bandLabels.labels[0]; font.pixelSize: 10; font.weight: Font.DemiBold; color: Theme.inkMuted }
                                RoundedText { id: l1; text: bandLabels.labels[1]; font.pixelSize: 10; font.weight: Font.DemiBold; color: Theme.inkMuted }
                                RoundedText { id: l2; text: bandLabels.labels[2]; font.pixelSize: 10; font.weight: Font.DemiBold; color: Theme.inkMuted }
                                RoundedText { id: l3; text: bandLabels.labels[3]; font.pixelSize: 10; font.weight: Font.DemiBold; color: Theme.inkMuted }
                            }
                        }
                    }
                }
                Item {
                    width: parent.width
                    height: Math.max(hrvPill.height, restingPill.height)
                    DetailStatPill {
                        id: hrvPill
                        objectName: "hrvPill"
                        anchors.verticalCenter: parent.verticalCenter
                        width: (parent.width - 12) / 2
                        height: implicitHeight
                        title: "HRV 心率变异性"
                        value: stressSection.detail.hrvValue
                        note: "数值越高代表越放松"
                    }
                    DetailStatPill {
                        id: restingPill
                        objectName: "restingPill"
                        anchors.verticalCenter: parent.verticalCenter
                        x: hrvPill.width + 12
                        width: hrvPill.width
                        height: implicitHeight
                        title: "日常静息心率"
                        value: stressSection.detail.restingValue
                        note: "安静休息时的基准心率"
                    }
                }
                InterpretationBox {
                    width: parent.width
                    height: implicitHeight
                    accent: sheet.accent
                    icon: "sparkles"
                    title: "小科普：压力是怎么算出来的？"
                    bodyText: "日常压力参考分值由 Apple Watch 测量的 HRV（心跳间隔细微波动 SDNN）与静息心率综合换算。一般成年人安静状态下 HRV 在 35~90 ms 之间，越高说明副交感神经越舒展（仅作日常陪伴参考，非医疗诊断）。"
                }
            }

            // Sleep section.
            Column {
                id: sleepSection
                objectName: "sleepSection"
                visible: sheet.kind === "sleep"
                width: parent.width
                spacing: 14
                readonly property var detail: MetricDetailPresentation.sleepDetail(sheet.snapshot, stageBar.width)

                Rectangle {
                    width: parent.width
                    height: structureColumn.implicitHeight + 32
                    radius: 22
                    color: Theme.settingsCardFill
                    Column {
                        id: structureColumn
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 12
                        RoundedText {
                            text: "昨晚睡眠分期占比"
                            font.pixelSize: TextStyles.subheadline
                            font.weight: Font.Bold
                            color: Theme.inkPrimary
                        }
                        Row {
                            id: stageBar
                            objectName: "sleepStageBar"
                            width: parent.width
                            height: 12
                            spacing: 6
                            opacity: sleepSection.detail.barOpacity
                            Rectangle {
                                objectName: "deepStage"
                                width: sleepSection.detail.deepWidth
                                height: 12
                                radius: 6
                                color: MetricDetailPresentation.sleepStageColor("deep")
                            }
                            Rectangle {
                                objectName: "coreStage"
                                width: sleepSection.detail.coreWidth
                                height: 12
                                radius: 6
                                color: MetricDetailPresentation.sleepStageColor("core")
                            }
                            Rectangle {
                                objectName: "remStage"
                                width: sleepSection.detail.remWidth
                                height: 12
                                radius: 6
                                color: MetricDetailPresentation.sleepStageColor("rem")
                            }
                        }
                        Item {
                            width: parent.width
                            height: Math.max(deepTile.height, coreTile.height, remTile.height)
                            SleepStageBox {
                                id: deepTile
                                objectName: "deepTile"
                                anchors.verticalCenter: parent.verticalCenter
                                width: (parent.width - 20) / 3
                                height: implicitHeight
                                title: "深度睡眠"
                                hours: sleepSection.detail.deepHours
                                subLine: sleepSection.detail.deepSubLine
                                stageColor: MetricDetailPresentation.sleepStageColor("deep")
                            }
                            SleepStageBox {
                                id: coreTile
                                objectName: "coreTile"
                                anchors.verticalCenter: parent.verticalCenter
                                x: deepTile.width + 10
                                width: deepTile.width
                                height: implicitHeight
                                title: "核心睡眠"
                                hours: sleepSection.detail.coreHours
                                subLine: sleepSection.detail.coreSubLine
                                stageColor: MetricDetailPresentation.sleepStageColor("core")
                            }
                            SleepStageBox {
                                id: remTile
                                objectName: "remTile"
                                anchors.verticalCenter: parent.verticalCenter
                                x: 2 * (deepTile.width + 10)
                                width: deepTile.width
                                height: implicitHeight
                                title: "REM 眼动"
                                hours: sleepSection.detail.remHours
                                subLine: sleepSection.detail.remSubLine
                                stageColor: MetricDetailPresentation.sleepStageColor("rem")
                            }
                        }
                    }
                }
                InterpretationBox {
                    objectName: "sleepEvaluation"
                    width: parent.width
                    height: implicitHeight
                    accent: sheet.accent
                    icon: "moon.zzz.fill"
                    title: "贴心睡眠评估"
                    bodyText: sleepSection.detail.evaluation
                }
            }

            // Activity section.
            Column {
                id: activitySection
                objectName: "activitySection"
                visible: sheet.kind === "activity"
                width: parent.width
                spacing: 14
                readonly property var detail: MetricDetailPresentation.activityDetail(sheet.snapshot)

                Item {
                    width: parent.width
                    height: Math.max(heartPill.height, distancePill.height)
                    DetailStatPill {
                        id: heartPill
                        objectName: "heartPill"
                        anchors.verticalCenter: parent.verticalCenter
                        width: (parent.width - 12) / 2
                        height: implicitHeight
                        title: "最近一次心率"
                        value: activitySection.detail.heartValue
                        note: activitySection.detail.heartNote
                    }
                    DetailStatPill {
                        id: distancePill
                        objectName: "distancePill"
                        anchors.verticalCenter: parent.verticalCenter
                        x: heartPill.width + 12
                        width: heartPill.width
                        height: implicitHeight
                        title: "折算步行里程"
                        value: activitySection.detail.distanceValue
                        note: activitySection.detail.distanceNote
                    }
                }
                DetailStatPill {
                    objectName: "energyPill"
                    width: parent.width
                    height: implicitHeight
                    title: "今日步行约消耗活动热量"
                    value: activitySection.detail.energyValue
                    note: activitySection.detail.energyNote
                }
            }
        }
    }
}
