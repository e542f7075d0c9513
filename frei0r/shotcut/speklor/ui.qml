// The panel of the frei0r filter speklor.so. Parameters go by the filter's indices:
// 0 Noise, 1 Amount (1 is 100 %), 2 Original Alpha, 3 Overflow, 4 Angle (turns, kept
// at 0), 5 Speed (turns a second in MLT), 6 Cycle Noise, 7 Cycle Revolutions (n / 88),
// 8 Angle Degrees (added to Angle; the panel's Angle, in degrees as typed).
// Choices are sent as the module's own texts. Amount and Angle are sent as numbers:
// Shotcut's keyframes interpolate numbers only (a keyframe sent as text is discrete,
// held until the next one), and the 6 significant digits MLT saves a number with keep
// every percent typed with one decimal and every angle typed with two, from -3600° to
// 3600°, as typed. The other numbers are sent as text that reads back as the same
// double (String() gives the shortest such): 3 revolutions are 3/88 exactly.
// MLT's `threads` is never set: sliced calls would repeat one slice's noise down the
// frame.
// The labels, units and help are the control table's (controltable/ControlTable.h), in
// the words block below; tests/shotcut/PanelWordsTest.cpp holds them against it, and
// the defaults against the built filter's.
import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import Shotcut.Controls 1.0 as Shotcut

Shotcut.KeyframableFilter {
    id: panel

    property string noise: '0'
    property string amount: '1'
    property string originalAlpha: '2'
    property string overflow: '3'
    property string angleTurns: '4'
    property string angle: '8'
    property string speed: '5'
    property string cycleNoise: '6'
    property string cycleRevolutions: '7'
    // The control table's words.
    readonly property string noiseLabel: qsTr('Noise')
    readonly property string noiseHelp: qsTr('Uniform Random and Squared Random are a fixed pattern for each Angle; Uniform Animation and Squared Animation move with it.')
    readonly property string amountLabel: qsTr('Amount')
    readonly property string amountUnit: '%'
    readonly property string amountHelp: qsTr('How strongly the noise moves the alpha: 100 % is full strength.')
    readonly property string originalAlphaLabel: qsTr('Original Alpha')
    readonly property string originalAlphaHelp: qsTr('How the noise meets the alpha already there.')
    readonly property string overflowLabel: qsTr('Overflow')
    readonly property string overflowHelp: qsTr('What becomes of alpha that the noise takes beyond 0 to 255.')
    readonly property string angleLabel: qsTr('Angle')
    readonly property string angleUnit: '°'
    readonly property string angleHelp: qsTr('The Random Seed of the static noise types, the Noise Phase of the animated ones. Keyframe it from 0° to 360° with Cycle Noise on for a seamless loop.')
    readonly property string speedLabel: qsTr('Speed')
    readonly property string speedUnit: 'turns/s'
    readonly property string speedHelp: qsTr('Turns added to the Angle every second; below 0 the angle falls, and a negative angle renders as its magnitude.')
    readonly property string cycleNoiseLabel: qsTr('Cycle Noise')
    readonly property string cycleNoiseHelp: qsTr('Repeats the noise every Cycle Revolutions turns of the Angle.')
    readonly property string cycleRevolutionsLabel: qsTr('Cycle Revolutions')
    readonly property string cycleRevolutionsHelp: qsTr('Whole turns of the Angle in one cycle of the noise.')
    // The filter's defaults.
    property string noiseDefault: 'uniform random'
    property double amountDefault: 0.5
    property string originalAlphaDefault: 'clamp'
    property string overflowDefault: 'wrap back'
    property double angleDefault: 0
    property double speedDefault: 0
    property int revolutionsDefault: 1
    readonly property int maxRevolutions: 88

    // The combo box entry whose value names the same choice as `text` (any case,
    // dashes, spaces or underscores between the words).
    function choiceIndex(model, text) {
        var key = String(text).toLowerCase().replace(/[-_ ]+/g, ' ').trim();
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i).value === key)
                return i;
        }
        return -1;
    }

    // A panel's value in the filter's unit, as exact text: `value / unit`.
    function exact(value, unit) {
        return String(value / unit);
    }

    // The filter's Amount, a fraction, for the panel's percent.
    function fraction(percent) {
        return percent / 100;
    }

    function setControls() {
        var position = getPosition();
        blockUpdate = true;
        noiseCombo.currentIndex = choiceIndex(noiseModel, filter.get(noise));
        originalAlphaCombo.currentIndex = choiceIndex(originalAlphaModel, filter.get(originalAlpha));
        overflowCombo.currentIndex = choiceIndex(overflowModel, filter.get(overflow));
        amountSlider.value = filter.getDouble(amount, position) * 100;
        amountKeyframesButton.checked = filter.animateIn <= 0 && filter.animateOut <= 0 && filter.keyframeCount(amount) > 0;
        angleSpinner.value = filter.getDouble(angle, position);
        angleKeyframesButton.checked = filter.animateIn <= 0 && filter.animateOut <= 0 && filter.keyframeCount(angle) > 0;
        speedSpinner.value = filter.getDouble(speed);
        cycleCheckBox.checked = filter.get(cycleNoise) === '1';
        revolutionsSpinner.value = Math.max(1, Math.min(maxRevolutions, Math.round(filter.getDouble(cycleRevolutions) * maxRevolutions)));
        blockUpdate = false;
        enableControls(isSimpleKeyframesActive());
    }

    function enableControls(enabled) {
        amountSlider.enabled = enabled;
        angleSlider.enabled = enabled;
        angleSpinner.enabled = enabled;
    }

    function updateSimpleKeyframes() {
        updateFilter(amount, fraction(amountSlider.value), amountKeyframesButton, null);
        updateFilter(angle, angleSpinner.value, angleKeyframesButton, null);
    }

    function setDefaults() {
        filter.set(noise, noiseDefault);
        filter.set(amount, amountDefault);
        filter.set(originalAlpha, originalAlphaDefault);
        filter.set(overflow, overflowDefault);
        filter.set(angleTurns, '0');
        filter.set(angle, angleDefault);
        filter.set(speed, String(speedDefault));
        filter.set(cycleNoise, 0);
        filter.set(cycleRevolutions, exact(revolutionsDefault, maxRevolutions));
    }

    keyframableParameters: [amount, angle]
    startValues: [0, 0]
    middleValues: [amountDefault, angleDefault]
    endValues: [0, 0]
    width: 420
    height: 420
    Component.onCompleted: {
        if (filter.isNew) {
            setDefaults();
            filter.savePreset(preset.parameters);
        }
        setControls();
    }

    GridLayout {
        anchors.fill: parent
        anchors.margins: 8
        columns: 4

        // Shotcut's preview shows no alpha on the bottom track (its blend there is off),
        // so without this line the filter seems to do nothing where it is first tried.
        Label {
            id: previewNote

            text: qsTr('The preview shows no alpha on the bottom track: to see the noise, put this clip on a track above another, or add the filter Alpha Channel: View after this one.')
            wrapMode: Text.WordWrap
            Layout.columnSpan: 4
            Layout.fillWidth: true
            Layout.maximumWidth: 404
        }

        Label {
            text: qsTr('Preset')
            Layout.alignment: Qt.AlignRight
        }

        Shotcut.Preset {
            id: preset

            parameters: [noise, amount, originalAlpha, overflow, angleTurns, speed, cycleNoise, cycleRevolutions, angle]
            Layout.columnSpan: 3
            onBeforePresetLoaded: resetSimpleKeyframes()
            onPresetSelected: {
                setControls();
                initializeSimpleKeyframes();
            }
        }

        Label {
            text: noiseLabel
            Layout.alignment: Qt.AlignRight

            Shotcut.HoverTip {
                text: noiseHelp
            }
        }

        Shotcut.ComboBox {
            id: noiseCombo

            implicitWidth: 180
            textRole: 'text'
            onActivated: filter.set(noise, noiseModel.get(currentIndex).value)

            model: ListModel {
                id: noiseModel

                ListElement { text: 'Uniform Random'; value: 'uniform random' }
                ListElement { text: 'Squared Random'; value: 'squared random' }
                ListElement { text: 'Uniform Animation'; value: 'uniform animation' }
                ListElement { text: 'Squared Animation'; value: 'squared animation' }
            }
        }

        Shotcut.UndoButton {
            Layout.columnSpan: 2
            onClicked: {
                filter.set(noise, noiseDefault);
                noiseCombo.currentIndex = choiceIndex(noiseModel, noiseDefault);
            }
        }

        Label {
            text: amountLabel
            Layout.alignment: Qt.AlignRight

            Shotcut.HoverTip {
                text: amountHelp
            }
        }

        Shotcut.SliderSpinner {
            id: amountSlider

            minimumValue: 0
            maximumValue: 100
            stepSize: 0.1
            decimals: 1
            suffix: ' ' + amountUnit
            onValueChanged: updateFilter(amount, fraction(value), amountKeyframesButton, getPosition())
        }

        Shotcut.UndoButton {
            onClicked: amountSlider.value = amountDefault * 100
        }

        Shotcut.KeyframesButton {
            id: amountKeyframesButton

            onToggled: {
                enableControls(true);
                toggleKeyframes(checked, amount, fraction(amountSlider.value));
            }
        }

        Label {
            text: originalAlphaLabel
            Layout.alignment: Qt.AlignRight

            Shotcut.HoverTip {
                text: originalAlphaHelp
            }
        }

        Shotcut.ComboBox {
            id: originalAlphaCombo

            implicitWidth: 180
            textRole: 'text'
            onActivated: filter.set(originalAlpha, originalAlphaModel.get(currentIndex).value)

            model: ListModel {
                id: originalAlphaModel

                ListElement { text: 'Add'; value: 'add' }
                ListElement { text: 'Clamp'; value: 'clamp' }
                ListElement { text: 'Scale'; value: 'scale' }
                ListElement { text: 'Edges'; value: 'edges' }
            }
        }

        Shotcut.UndoButton {
            Layout.columnSpan: 2
            onClicked: {
                filter.set(originalAlpha, originalAlphaDefault);
                originalAlphaCombo.currentIndex = choiceIndex(originalAlphaModel, originalAlphaDefault);
            }
        }

        Label {
            text: overflowLabel
            Layout.alignment: Qt.AlignRight

            Shotcut.HoverTip {
                text: overflowHelp
            }
        }

        Shotcut.ComboBox {
            id: overflowCombo

            implicitWidth: 180
            textRole: 'text'
            onActivated: filter.set(overflow, overflowModel.get(currentIndex).value)

            model: ListModel {
                id: overflowModel

                ListElement { text: 'Clip'; value: 'clip' }
                ListElement { text: 'Wrap Back'; value: 'wrap back' }
                ListElement { text: 'Wrap'; value: 'wrap' }
            }
        }

        Shotcut.UndoButton {
            Layout.columnSpan: 2
            onClicked: {
                filter.set(overflow, overflowDefault);
                overflowCombo.currentIndex = choiceIndex(overflowModel, overflowDefault);
            }
        }

        Label {
            text: angleLabel
            Layout.alignment: Qt.AlignRight

            Shotcut.HoverTip {
                text: angleHelp
            }
        }

        // One turn on the slider, so that a hand drags it finely (about 1.3° a pixel);
        // the spin box takes every angle from -3600° to 3600° (what MLT's 6 significant
        // digits keep to two decimals). Only a drag moves the angle from the slider: an
        // angle beyond its turn leaves it at its end, and the angle as it is.
        RowLayout {
            spacing: 4
            Layout.fillWidth: true

            Slider {
                id: angleSlider

                from: 0
                to: 360
                stepSize: 1
                Layout.fillWidth: true
                onMoved: angleSpinner.value = Math.round(value * 100) / 100
            }

            Shotcut.DoubleSpinBox {
                id: angleSpinner

                from: -3600
                to: 3600
                decimals: 2
                stepSize: 0.01
                suffix: ' ' + angleUnit
                Layout.preferredWidth: 115
                onValueChanged: {
                    angleSlider.value = value;
                    updateFilter(angle, value, angleKeyframesButton, getPosition());
                }

                // Typed, or stepped by the wheel and the arrow keys, as Shotcut's own
                // slider spinners: no buttons to crowd the digits.
                up.indicator: Item {
                }

                down.indicator: Item {
                }
            }
        }

        Shotcut.UndoButton {
            onClicked: angleSpinner.value = angleDefault
        }

        Shotcut.KeyframesButton {
            id: angleKeyframesButton

            onToggled: {
                enableControls(true);
                toggleKeyframes(checked, angle, angleSpinner.value);
            }
        }

        Label {
            text: speedLabel
            Layout.alignment: Qt.AlignRight

            Shotcut.HoverTip {
                text: speedHelp
            }
        }

        // Turns counted from the filter's first frame: on a
        // trimmed clip, from its first frame on the timeline, as Shotcut moves the filter's
        // in point (and its keyframes) with the trim.
        Shotcut.SliderSpinner {
            id: speedSpinner

            minimumValue: -10
            maximumValue: 10
            stepSize: 0.001
            decimals: 3
            suffix: ' ' + speedUnit
            onValueChanged: {
                if (!blockUpdate)
                    filter.set(speed, String(value));
            }
        }

        Shotcut.UndoButton {
            Layout.columnSpan: 2
            onClicked: speedSpinner.value = speedDefault
        }

        Label {
        }

        CheckBox {
            id: cycleCheckBox

            text: cycleNoiseLabel
            onCheckedChanged: {
                if (!blockUpdate)
                    filter.set(cycleNoise, checked ? 1 : 0);
            }

            Shotcut.HoverTip {
                text: cycleNoiseHelp
            }
        }

        Shotcut.UndoButton {
            Layout.columnSpan: 2
            onClicked: cycleCheckBox.checked = false
        }

        Label {
            text: cycleRevolutionsLabel
            Layout.alignment: Qt.AlignRight

            Shotcut.HoverTip {
                text: cycleRevolutionsHelp
            }
        }

        Shotcut.SliderSpinner {
            id: revolutionsSpinner

            minimumValue: 1
            maximumValue: maxRevolutions
            stepSize: 1
            decimals: 0
            onValueChanged: {
                if (!blockUpdate)
                    filter.set(cycleRevolutions, exact(Math.round(value), maxRevolutions));
            }
        }

        Shotcut.UndoButton {
            Layout.columnSpan: 2
            onClicked: revolutionsSpinner.value = revolutionsDefault
        }

        Item {
            Layout.fillHeight: true
        }
    }

    Connections {
        function onChanged() {
            setControls();
        }

        function onInChanged() {
            updateSimpleKeyframes();
        }

        function onOutChanged() {
            updateSimpleKeyframes();
        }

        function onAnimateInChanged() {
            updateSimpleKeyframes();
        }

        function onAnimateOutChanged() {
            updateSimpleKeyframes();
        }

        function onPropertyChanged(name) {
            setControls();
        }

        target: filter
    }

    Connections {
        function onPositionChanged() {
            setControls();
        }

        target: producer
    }
}
