// Shotcut's entry for the frei0r filter speklor.so: Shotcut lists a filter only when
// it finds a folder like this one among its own (share/shotcut/qml/filters).
import QtQuick 2.0
import org.shotcut.qml 1.0

Metadata {
    type: Metadata.Filter
    name: qsTr('Speklor Alpha Noise')
    keywords: qsTr('speklor noise alpha transparency grain random animation loop')
    objectName: 'speklorAlphaNoise'
    mlt_service: 'frei0r.speklor'
    qml: 'ui.qml'

    // Amount and Angle take keyframes: the filter's Amount is a fraction (1 is 100 %),
    // which the panel shows as percent; its Angle Degrees is degrees, as shown.
    keyframes {
        allowAnimateIn: true
        allowAnimateOut: true
        simpleProperties: ['1', '8']
        parameters: [
            Parameter {
                name: qsTr('Amount')
                property: '1'
                isCurve: true
                minimum: 0
                maximum: 1
            },
            Parameter {
                name: qsTr('Angle')
                property: '8'
                isCurve: true
                minimum: -3600
                maximum: 3600
            }
        ]
    }
}
