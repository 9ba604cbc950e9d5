// The shared interface of the display values: defaults of the operations a
// class does not answer, the registry, partner links, drawing through the
// current output device, and the program-wide workspace and device.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Angle.h"
#include "model/Area.h"
#include "model/Length.h"
#include "support/RecordingOutputDevice.h"
#include "test_attribute_fixture.h"

namespace {

using AttributeInterface = DisplayValueTest;

// One row for each display class, with a factory and the answers a new object must give. The name
// serves both as the trace label and as the key for the registry lookup, so it must match the
// registered class name exactly.
struct FamilyCase {
    const char* name;
    // A factory, not a shared object, so the loop can call setters on its value without touching
    // another row or a later test.
    std::function<std::unique_ptr<Attribute>()> make;
    uint8_t type;
    uint8_t unit;      // GetUnit of a new value
    uint8_t format;    // GetFormat of a new value
    uint8_t rounding;  // GetRounding of a new value
};

// In this table 255 is what a class answers for a property it does not hold: the plain Attribute
// gives it for unit, format and rounding, while Angle alone has a real rounding.
std::vector<FamilyCase> Family() {
    return {
        {"Attribute", [] { return std::make_unique<Attribute>(); }, 0, 255, 255, 255},
        {"Angle", [] { return std::make_unique<Angle>(); }, 3, 0, 0, 1},
        {"Length", [] { return std::make_unique<Length>(); }, 5, 0, 4, 255},
        {"Area", [] { return std::make_unique<Area>(); }, 2, 0, 0, 255},
    };
}

TEST_F(AttributeInterface, TypeCodesAndDefaultsOverTheFamily) {
    for (const FamilyCase& c : Family()) {
        SCOPED_TRACE(c.name);
        const auto value = c.make();
        EXPECT_EQ(value->GetType(), c.type);
        EXPECT_EQ(value->GetUnit(), c.unit);
        EXPECT_EQ(value->GetFormat(), c.format);
        EXPECT_EQ(value->GetRounding(), c.rounding);
        // No class of these has a radius, a drawn id, a wrap width or a
        // lot number.
        EXPECT_EQ(value->GetRadius(), -1);
        EXPECT_EQ(value->GetDrawnId(), 0);
        EXPECT_EQ(value->GetWrapWidth(), 0);
        EXPECT_EQ(value->ReservedGet(), 0);
        EXPECT_EQ(value->GetLabel(), nullptr);
        // The output variables start at values no default would plausibly write, so a base method
        // that stored zero or an empty string instead of leaving its argument alone would show up
        // here.
        int32_t lot = 77;
        value->GetLotNumber(lot);
        EXPECT_EQ(lot, 77);
        double e = 1, n = 2;
        value->GetCoordinates(e, n);
        EXPECT_EQ(e, 1);
        EXPECT_EQ(n, 2);
        std::string upper = "u", lower = "l";
        value->GetNumbers(upper, lower);
        // Joining the two strings checks both at once: "u" and "l" untouched give "ul".
        EXPECT_EQ(upper + lower, "ul");
        // Setters of properties a class lacks change nothing.
        value->SetRadius(12);
        value->SetDrawnId(3);
        value->SetWrapWidth(40);
        value->SetText("abc");
        value->AssignText("abc");
        value->SetLotNumber(5);
        value->SetCoordinates(1, 2);
        value->SetNumbers("1", "2");
        value->ReservedPair(1, 2);
        value->ReservedSet(3);
        // Only properties with a getter checked above are read again; for the other setters it is
        // enough that the call is accepted. The type code must survive them all.
        EXPECT_EQ(value->GetRadius(), -1);
        EXPECT_EQ(value->GetDrawnId(), 0);
        EXPECT_EQ(value->GetWrapWidth(), 0);
        EXPECT_EQ(value->GetType(), c.type);
        // Registered by name with schema 1.
        const CRuntimeClass* cls = CRuntimeClass::FromName(c.name);
        // This has to stop the test, because the next lines dereference the class pointer.
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->m_wSchema, 1);
        // Runtime classes are compared by address, so the object and the registry must share one
        // class record.
        EXPECT_EQ(value->GetRuntimeClass(), cls);
        EXPECT_TRUE(cls->IsDerivedFrom(RUNTIME_CLASS(Attribute)));
        // CreateObject hands back a raw pointer that the caller must delete, so it goes straight
        // into an owner.
        std::unique_ptr<CObject> made(cls->CreateObject());
        EXPECT_EQ(made->GetRuntimeClass(), cls);
    }
    EXPECT_EQ(RUNTIME_CLASS(Attribute)->m_pBaseClass, &CObject::classCObject);
}

TEST_F(AttributeInterface, OperationsAClassDoesNotAnswer) {
    Attribute plain;
    EXPECT_EQ(plain.GetTextLength(), 20);
    EXPECT_EQ(plain.GetPartner(), nullptr);

    // The same string passes through all four classes in this test. It must still be "kept" after
    // each block, so a class that starts to write one of these texts fails at its own check.
    std::string text = "kept";
    plain.GetText(text);
    plain.GetDxfText(text);
    plain.GetSpacedText(text);
    plain.FormatDms(text, 0, 0.0);
    plain.FormatValue(text);
    plain.FormatDistanceValue(text);
    EXPECT_EQ(text, "kept");
    double value = 9.5;
    plain.GetValueInto(value);
    plain.GetValueIn(0, value);
    EXPECT_EQ(value, 9.5);

    // Each class writes only its own texts and keeps its own properties.
    Length length;
    length.GetDxfText(text);
    length.GetSpacedText(text);
    length.FormatValue(text);
    length.SetSpacing(5);
    length.SetRounding(10);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(length.GetSpacing(), 0);
    EXPECT_EQ(length.GetRounding(), 255);

    Area area;
    area.FormatDistanceValue(text);
    area.GetDxfText(text);
    area.SetAnnotation(2);
    // By the family table a new area has unit 0, so if this call got through, unit 1 would show in
    // the check below.
    area.SetLengthAndUnit(5.0, 1);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(area.GetAnnotation(), 0);
    EXPECT_EQ(area.GetPartner(), nullptr);
    EXPECT_EQ(area.GetUnit(), kSquareMetre);

    Angle angle;
    angle.FormatValue(text);
    angle.SetDecimals(4);
    angle.SetShowUnit(1);
    // A value set this way belongs to other classes; the angle must stay at 0.0 and not take
    // 25000.
    angle.SetValueAutoUnit(25000.0, 0);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(angle.GetDecimals(), 0);
    EXPECT_EQ(angle.GetShowUnit(), 0);
    EXPECT_EQ(angle.GetValue(), 0.0);
    EXPECT_EQ(angle.GetRadius(), -1);
}

TEST_F(AttributeInterface, CloneOfAPlainAttribute) {
    Attribute plain;
    std::unique_ptr<Attribute> clone;
    // Clone returns 1 on success and puts the new object into the caller's pointer, which then
    // owns it.
    EXPECT_EQ(plain.Clone(clone), 1);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(Attribute));
    EXPECT_NE(clone.get(), &plain);
}

TEST_F(AttributeInterface, CloneOfAnAngleTakesTheJobRoundingFirst) {
    OpenJob(3);
    Angle angle;
    angle.SetValueAndUnit(370.5, kAnglePacked);  // not reduced by the clone
    angle.SetFormat(2);
    angle.SetSpacing(4);
    angle.SetAnnotation(kAngleComputed);
    angle.SetRounding(kRound1Second);
    Length distance;
    angle.SetPartner(&distance);
    distance.SetPartner(&angle);

    std::unique_ptr<Attribute> clone;
    ASSERT_EQ(angle.Clone(clone), 1);
    ASSERT_TRUE(clone->IsKindOf(RUNTIME_CLASS(Angle)));
    // The cast is valid because the assertion above has already stopped the test for any class
    // other than Angle.
    const auto& copy = static_cast<const Angle&>(*clone);
    EXPECT_EQ(copy.GetValue(), 370.5);
    EXPECT_EQ(copy.GetUnit(), kAnglePacked);
    EXPECT_EQ(copy.GetFormat(), 2);
    EXPECT_EQ(copy.GetSpacing(), 4);
    EXPECT_EQ(copy.GetAnnotation(), kAngleComputed);
    EXPECT_EQ(copy.GetRounding(), kRound1Second);
    // A copied link would be one-sided, since the distance can name only one bearing. The clone
    // therefore starts without a partner and the original pair stays as it was.
    EXPECT_EQ(copy.GetPartner(), nullptr);
    EXPECT_EQ(distance.GetPartner(), &angle);

    Angle target;
    // CopyTo fills an existing angle and follows the same rule: fields are carried over, the
    // partner is not.
    angle.CopyTo(target);
    EXPECT_EQ(target.GetValue(), 370.5);
    EXPECT_EQ(target.GetSpacing(), 4);
    EXPECT_EQ(target.GetFormat(), 2);
    EXPECT_EQ(target.GetPartner(), nullptr);
}

TEST_F(AttributeInterface, UnlinkClearsBothSidesOnce) {
    Angle bearing;
    Length distance;
    // SetPartner writes only the side it is called on, so linking a pair takes two calls, one from
    // each value.
    bearing.SetPartner(&distance);
    EXPECT_EQ(distance.GetPartner(), nullptr);  // one side only
    distance.SetPartner(&bearing);
    EXPECT_EQ(bearing.GetPartner(), &distance);

    bearing.Unlink();
    EXPECT_EQ(bearing.GetPartner(), nullptr);
    EXPECT_EQ(distance.GetPartner(), nullptr);
    // Unlinking again from either side meets a null partner and must do nothing.
    bearing.Unlink();
    distance.Unlink();
    EXPECT_EQ(bearing.GetPartner(), nullptr);

    // Only a distance can partner a bearing, and the reverse.
    Angle other;
    bearing.SetPartner(&other);
    EXPECT_EQ(bearing.GetPartner(), nullptr);
    Area area;
    distance.SetPartner(&area);
    EXPECT_EQ(distance.GetPartner(), nullptr);

    // The label is a plain pointer, kept and answered.
    auto* label = reinterpret_cast<GraphicText*>(&area);
    // Only the address is stored and compared here, so the cast from an unrelated object is never
    // dereferenced by the test. Copy construction leaves the label behind.
    distance.SetLabel(label);
    EXPECT_EQ(distance.GetLabel(), label);
    Length copied(distance);
    EXPECT_EQ(copied.GetLabel(), nullptr);
}

TEST_F(AttributeInterface, DrawHandsTheTextAndAnchorToTheDevice) {
    ScopedRecordingDevice device;
    Angle bearing;
    // Packed angles hold degrees before the point and then two digits each of minutes and seconds,
    // so 45.0609 reads as 45 degrees, 06 minutes, 09 seconds.
    bearing.SetValueAndUnit(45.0609, kAnglePacked);
    bearing.SetRounding(kRound1Second);
    bearing.SetSpacing(2);
    bearing.SetAnnotation(kAngleComputed);
    Length distance;
    distance.SetLengthAndUnit(12.5, kMetre);
    distance.SetAnnotation(kLengthDpi);
    Area area;
    area.SetValue(850.0, kSquareMetre);
    Attribute plain;

    bearing.Draw(100.5, 200.25);
    distance.Draw(-1.0, 2.0);
    area.Draw(3.0, 4.0);
    plain.Draw(5.0, 6.0);

    // Four values were drawn but only three calls arrive, because a plain Attribute sends nothing
    // to the device. The assertion also guards the indexing below.
    ASSERT_EQ(device->m_calls.size(), 3u);
    const auto& calls = device->m_calls;
    EXPECT_EQ(calls[0].kind, RecordedDeviceCall::Kind::DrawText);
    EXPECT_EQ(calls[0].x1, 100.5);
    EXPECT_EQ(calls[0].y1, 200.25);
    EXPECT_EQ(calls[0].text, "45" DEG "  06'  09\" KI");  // the spaced text
    EXPECT_EQ(calls[1].x1, -1.0);
    EXPECT_EQ(calls[1].y1, 2.0);
    // A new length has three decimals, so 12.5 is drawn as 12.500.
    EXPECT_EQ(calls[1].text, "12.500 Dpi");
    EXPECT_EQ(calls[2].x1, 3.0);
    EXPECT_EQ(calls[2].y1, 4.0);
    EXPECT_EQ(calls[2].text, "850 m" SQ);
}

TEST_F(AttributeInterface, FitSpacingKeepsTheDevicesAnswer) {
    ScopedRecordingDevice device;
    // The device gives these answers in turn, one for each measurement: 3 for the first fit and 0
    // for the second.
    device->m_fitAnswers = {3, 0};
    Angle bearing;
    bearing.SetValueAndUnit(45.0609, kAnglePacked);
    bearing.SetRounding(kRound1Second);
    bearing.SetSpacing(1);

    bearing.FitSpacing(1.0, 2.0, 3.0, 4.0);
    EXPECT_EQ(bearing.GetSpacing(), 3);
    ASSERT_EQ(device->m_calls.size(), 1u);
    const RecordedDeviceCall& call = device->m_calls[0];
    EXPECT_EQ(call.kind, RecordedDeviceCall::Kind::MeasureTextFit);
    EXPECT_EQ(call.x1, 1.0);
    EXPECT_EQ(call.y1, 2.0);
    EXPECT_EQ(call.x2, 3.0);
    EXPECT_EQ(call.y2, 4.0);
    // DEG stays a separate literal because a hex escape runs on through following hex digits;
    // written in one piece, the 06 would be taken into the escape.
    EXPECT_EQ(call.text, "45" DEG "06'09\"");  // measured with the compact text

    bearing.FitSpacing(0.0, 0.0, 10.0, 0.0);
    // An answer of 0 is stored like any other and replaces the 3; it does not mean "leave the
    // spacing as it is".
    EXPECT_EQ(bearing.GetSpacing(), 0);

    // Other values do not measure.
    Length distance;
    distance.FitSpacing(0.0, 0.0, 1.0, 1.0);
    // The two calls are those of the bearing, so the distance added none.
    EXPECT_EQ(device->m_calls.size(), 2u);
}

TEST_F(AttributeInterface, ProgramWideDeviceAndWorkspace) {
    // With no device set the base answers: screen type, text fits.
    EXPECT_EQ(theOutputDevice().GetDeviceType(), kDeviceScreen);
    EXPECT_EQ(theOutputDevice().MeasureTextFit(0, 0, 1, 1, "x"), 0);
    {
        ScopedRecordingDevice device;
        EXPECT_EQ(&theOutputDevice(), &*device);
        // SetOutputDevice returns the device it replaces, and ownership moves with it, so the
        // scoped device now lives in the local pointer.
        auto first = SetOutputDevice(std::make_unique<RecordingOutputDevice>());
        EXPECT_EQ(first.get(), &*device);
        // Put it back for the scope to restore.
        auto second = SetOutputDevice(std::move(first));
        EXPECT_NE(second, nullptr);
    }
    EXPECT_EQ(theOutputDevice().GetDeviceType(), kDeviceScreen);

    EXPECT_EQ(&theWorkspace(), &m_workspace);
    EXPECT_EQ(m_workspace.GetVersionRead(), 30);
    EXPECT_EQ(m_workspace.GetVersionWritten(), 30);
    EXPECT_EQ(m_workspace.GetRegionMode(), 23);
    EXPECT_EQ(m_workspace.GetDxfVersion(), 12);
    EXPECT_EQ(m_workspace.GetDxfSquareMetreFormat(), 0);
    EXPECT_EQ(m_workspace.GetJobInfo(), nullptr);
    JobInfo job;
    EXPECT_EQ(job.GetSurveyClass(), 1);
    EXPECT_EQ(job.GetAreaDecimals(), 0);

    // With no workspace set, theWorkspace falls back to one that belongs to the program.
    SetWorkspace(nullptr);
    Workspace& program = theWorkspace();
    EXPECT_NE(&program, &m_workspace);
    SetWorkspace(&m_workspace);
    SetWorkspace(nullptr);
    // Setting and clearing another workspace in between must lead back to the same fallback
    // object, not to a new one.
    EXPECT_EQ(&theWorkspace(), &program);
    SetWorkspace(&m_workspace);
}

}  // namespace
