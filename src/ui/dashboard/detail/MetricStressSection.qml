pragma ComponentBehavior: Bound
import QtQuick
import Duovella

// The stress section of the metric detail sheet: the four-band scale with the score's marker and
// the band words, the HRV and resting heart rate pills, and how the score is made.
Column {
    id: section
    objectName: "stressSection"
    required property vitalSnapshot snapshot
    required property color accent
    readonly property metricStressDetail detail: MetricDetailPresentation.stressDetail(snapshot, stressScale.width)

    spacing: 14

    component BandWord: RoundedText {
        font.pixelSize: 10
        weight: Font.DemiBold
        color: Theme.inkMuted
    }

    ContinuousRectangle {
        width: section.width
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
                weight: Font.Bold
                color: Theme.inkPrimary
            }
            Item {
                id: stressScale
                objectName: "stressScale"
                width: scaleColumn.width
                height: 18
                Row {
                    id: bandRow
                    objectName: "stressBands"
                    readonly property int count: MetricDetailPresentation.stressBandCount
                    anchors.verticalCenter: parent.verticalCenter
                    width: stressScale.width
                    spacing: 4
                    opacity: section.detail.scaleOpacity
                    Repeater {
                        model: bandRow.count
                        ContinuousRectangle {
                            required property int index
                            width: (stressScale.width - bandRow.spacing * (bandRow.count - 1)) / bandRow.count
                            height: 10
                            radius: 5
                            color: MetricDetailPresentation.stressBandColor(index)
                        }
                    }
                }
                // The ring straddles the circle's edge.
                Rectangle {
                    objectName: "stressMarker"
                    visible: section.detail.hasReading
                    x: section.detail.markerX - 1.75
                    y: -1.75
                    width: 21.5
                    height: 21.5
                    radius: width / 2
                    color: MetricDetailPresentation.markerFill
                    border.width: 3.5
                    border.color: section.accent
                }
            }
            // The band words spread over the scale's width, with equal space between them.
            Row {
                width: scaleColumn.width
                spacing: Math.max(0, (width - l0.implicitWidth - l1.implicitWidth - l2.implicitWidth - l3.implicitWidth) / 3)
                BandWord { id: l0; text: MetricDetailPresentation.stressBandLabels[0] }
                BandWord { id: l1; text: MetricDetailPresentation.stressBandLabels[1] }
                BandWord { id: l2; text: MetricDetailPresentation.stressBandLabels[2] }
                BandWord { id: l3; text: MetricDetailPresentation.stressBandLabels[3] }
            }
        }
    }
    Row {
        id: pills
        width: section.width
        spacing: 12
        DetailStatPill {
            objectName: "hrvPill"
            anchors.verticalCenter: parent.verticalCenter
            width: (pills.width - pills.spacing) / 2
            height: implicitHeight
            title: "HRV 心率变异性"
            value: section.detail.hrvValue
            note: "数值越高代表越放松"
        }
        DetailStatPill {
            objectName: "restingPill"
            anchors.verticalCenter: parent.verticalCenter
            width: (pills.width - pills.spacing) / 2
            height: implicitHeight
            title: "日常静息心率"
            value: section.detail.restingValue
            note: "安静休息时的基准心率"
        }
    }
    InterpretationBox {
        width: section.width
        height: implicitHeight
        accent: section.accent
        icon: "sparkles"
        title: "小科普：压力是怎么算出来的？"
        bodyText: "日常压力参考分值由 Apple Watch 测量的 HRV（心跳间隔细微波动 SDNN）与静息心率综合换算。一般成年人安静状态下 HRV 在 35~90 ms 之间，越高说明副交感神经越舒展（仅作日常陪伴参考，非医疗诊断）。"
    }
}
