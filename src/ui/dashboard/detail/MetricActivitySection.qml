import QtQuick
import Duovella

// The activity section of the metric detail sheet: the last heart rate and the walking distance
// side by side, then the energy today's steps burnt.
Column {
    id: section
    objectName: "activitySection"
    required property vitalSnapshot snapshot
    readonly property metricActivityDetail detail: MetricDetailPresentation.activityDetail(snapshot)

    spacing: 14

    Row {
        id: pills
        width: section.width
        spacing: 12
        DetailStatPill {
            objectName: "heartPill"
            anchors.verticalCenter: parent.verticalCenter
            width: (pills.width - pills.spacing) / 2
            height: implicitHeight
            title: "最近一次心率"
            value: section.detail.heartValue
            note: section.detail.heartNote
        }
        DetailStatPill {
            objectName: "distancePill"
            anchors.verticalCenter: parent.verticalCenter
            width: (pills.width - pills.spacing) / 2
            height: implicitHeight
            title: "折算步行里程"
            value: section.detail.distanceValue
            note: section.detail.distanceNote
        }
    }
    DetailStatPill {
        objectName: "energyPill"
        width: section.width
        height: implicitHeight
        title: "今日步行约消耗活动热量"
        value: section.detail.energyValue
        note: section.detail.energyNote
    }
}
