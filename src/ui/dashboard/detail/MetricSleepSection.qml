pragma ComponentBehavior: Bound
import QtQuick
import Duovella

// The sleep section of the metric detail sheet: the stacked stage bar, a tile per stage, and the
// evaluation of the night.
Column {
    id: section
    objectName: "sleepSection"
    required property vitalSnapshot snapshot
    required property color accent
    readonly property metricSleepDetail detail: MetricDetailPresentation.sleepDetail(snapshot, stageBar.width)

    spacing: 14

    ContinuousRectangle {
        width: section.width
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
                weight: Font.Bold
                color: Theme.inkPrimary
            }
            Row {
                id: stageBar
                objectName: "sleepStageBar"
                width: structureColumn.width
                height: 12
                spacing: 6
                opacity: section.detail.barOpacity
                Repeater {
                    model: section.detail.stages
                    ContinuousRectangle {
                        required property metricSleepStage modelData
                        objectName: modelData.name + "Stage"
                        width: modelData.barWidth
                        height: 12
                        radius: 6
                        color: modelData.color
                    }
                }
            }
            Row {
                id: tiles
                width: structureColumn.width
                spacing: 10
                Repeater {
                    model: section.detail.stages
                    SleepStageBox {
                        required property metricSleepStage modelData
                        objectName: modelData.name + "Tile"
                        anchors.verticalCenter: tiles.verticalCenter
                        width: (tiles.width - 2 * tiles.spacing) / 3
                        height: implicitHeight
                        title: modelData.title
                        hours: modelData.hours
                        subLine: modelData.subLine
                        stageColor: modelData.color
                    }
                }
            }
        }
    }
    InterpretationBox {
        objectName: "sleepEvaluation"
        width: section.width
        height: implicitHeight
        accent: section.accent
        icon: "moon.zzz.fill"
        title: "贴心睡眠评估"
        bodyText: section.detail.evaluation
    }
}
