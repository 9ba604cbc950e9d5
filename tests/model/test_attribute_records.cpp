// Stored records of the display values: the current form written and read
// back, every older layout read from hand-built bytes, and bearing and
// distance labels linked through object references.

#include <cstring>
#include <memory>
#include <string>

#include "model/Angle.h"
#include "model/Area.h"
#include "model/Length.h"
#include "platform/Archive.h"
#include "support/RecordBytes.h"
#include "test_attribute_fixture.h"

namespace {

// Adds helpers for inline records, where Serialize is called directly and the bytes hold only the
// fields, with no class name or object index in front. Changing the version read is harmless to
// other tests because each one has its own workspace.
class AttributeRecords : public DisplayValueTest {
protected:
    std::string Store(CObject& inlineRecord) {
        Archive ar;
        // Calling Serialize and not WriteObject keeps the outer object out of the archive's
        // numbering, which matters for partner links: nothing inside the record can refer back to
        // it.
        inlineRecord.Serialize(ar);
        return ar.Buffer();
    }

    // Reads one inline record written by a file of the given version and
    // checks that it used every byte.
    template <class T>
    void Load(T& value, const std::string& bytes, uint8_t version) {
        // The version must be set before Serialize runs, because the reading code picks the record
        // layout from the workspace, not from the bytes.
        m_workspace.SetVersionRead(version);
        Archive ar(bytes);
        value.Serialize(ar);
        // Bytes left over mean that the layout of another version was read, even when the fields
        // checked by the caller happen to match. The version is cast to int because a uint8_t
        // would print as a character.
        EXPECT_TRUE(ar.AtEnd()) << "version " << int(version) << ": " << ar.Remaining()
                                << " bytes left";
    }
};

TEST_F(AttributeRecords, AngleRoundTripAtTheCurrentVersion) {
    Angle angle;
    angle.SetValueAndUnit(123.4556, kAnglePacked);
    angle.SetSpacing(3);
    angle.SetRounding(kRound30Seconds);
    angle.SetAnnotation(kAngleComputedC);
    // The layout code is set to 7 only to show that it gets lost: the record has no field for it,
    // and the angle read back answers 0.
    angle.SetFormat(7);
    const std::string bytes = Store(angle);
    // An unlinked angle takes 15 bytes: 8 for the value, 2 for the spacing, one each for unit,
    // rounding and annotation, and 2 for the null partner.
    EXPECT_EQ(bytes, RecordBytes()
                         .Double(123.4556)
                         .Word(3)
                         .Byte(kAnglePacked)
                         .Byte(30)
                         .Byte(kAngleComputedC)
                         .Word(0)  // no partner
                         .str());

    Angle read;
    Load(read, bytes, kJobFileVersion);
    EXPECT_EQ(read.GetValue(), 123.4556);
    EXPECT_EQ(read.GetSpacing(), 3);
    EXPECT_EQ(read.GetUnit(), kAnglePacked);
    EXPECT_EQ(read.GetRounding(), kRound30Seconds);
    EXPECT_EQ(read.GetAnnotation(), kAngleComputedC);
    EXPECT_EQ(read.GetFormat(), 0);  // the layout code is not stored
    EXPECT_EQ(read.GetPartner(), nullptr);
}

TEST_F(AttributeRecords, LengthRoundTripAtTheCurrentVersion) {
    Length length;
    length.SetLengthAndUnit(41.01, kFeet);
    length.SetDecimals(2);
    length.SetAnnotation(kLengthSaKi);
    length.SetFormat(9);
    // Set to differ from a new length, so the check after reading proves that the flag is not in
    // the record.
    length.SetShowUnit(1);
    const std::string bytes = Store(length);
    // The partner reference comes before the layout byte, since that byte was added to the record
    // in a later version. Moving either would break files already saved.
    EXPECT_EQ(bytes, RecordBytes()
                         .Double(41.01)
                         .Byte(2)
                         .Byte(kFeet)
                         .Byte(kLengthSaKi)
                         .Word(0)  // no partner
                         .Byte(9)
                         .str());

    Length read;
    Load(read, bytes, kJobFileVersion);
    EXPECT_EQ(read.GetValue(), 41.01);
    EXPECT_EQ(read.GetDecimals(), 2);
    EXPECT_EQ(read.GetUnit(), kFeet);
    EXPECT_EQ(read.GetAnnotation(), kLengthSaKi);
    EXPECT_EQ(read.GetFormat(), 9);
    EXPECT_EQ(read.GetShowUnit(), 0);  // the show-unit flag is not stored
}

TEST_F(AttributeRecords, AreaRoundTripAtTheCurrentVersion) {
    Area area;
    area.SetValue(1234.5, kAcre);
    area.SetShowUnit(0);
    area.SetDecimals(2);
    area.SetFormat(5);
    const std::string bytes = Store(area);
    // An area has no partner field. Its four property bytes follow the value in the order unit,
    // show unit, decimals, layout code.
    EXPECT_EQ(bytes, RecordBytes().Double(1234.5).Byte(kAcre).Byte(0).Byte(2).Byte(5).str());

    Area read;
    Load(read, bytes, kJobFileVersion);
    double value = 0;
    read.GetValueInto(value);
    EXPECT_EQ(value, 1234.5);
    EXPECT_EQ(read.GetUnit(), kAcre);
    EXPECT_EQ(read.GetShowUnit(), 0);
    EXPECT_EQ(read.GetDecimals(), 2);
    EXPECT_EQ(read.GetFormat(), 5);
}

TEST_F(AttributeRecords, SavingAlwaysWritesTheCurrentForm) {
    // The version read describes the file that was opened and must not steer saving. In the
    // version 2 layouts the length would take 8 bytes and the area 13.
    m_workspace.SetVersionRead(2);
    Length length;
    Area area;
    // 8 for the value, 3 for decimals, unit and annotation, 2 for the null partner and 1 for the
    // layout code.
    EXPECT_EQ(Store(length).size(), 14u);
    EXPECT_EQ(Store(area).size(), 12u);
}

TEST_F(AttributeRecords, OlderAngleRecords) {
    // Up to version 6 the record ends after the annotation, 13 bytes in all. Versions 1 and 6 read
    // the same bytes, which covers both ends of that range.
    const std::string v6 = RecordBytes().Double(10.5).Word(2).Byte(3).Byte(10).Byte(2).str();
    for (uint8_t version : {1, 6}) {
        Angle angle;
        Load(angle, v6, version);
        EXPECT_EQ(angle.GetValue(), 10.5);
        EXPECT_EQ(angle.GetSpacing(), 2);
        EXPECT_EQ(angle.GetUnit(), 3);
        EXPECT_EQ(angle.GetRounding(), 10);
        EXPECT_EQ(angle.GetAnnotation(), 2);
    }
    // From version 7 the partner reference follows.
    const std::string v7 = RecordBytes().Double(10.5).Word(2).Byte(3).Byte(10).Byte(2).Word(0).str();
    Angle angle;
    // Version 7 is the first with the two extra bytes. Without reading them the load would leave
    // two bytes behind and fail in Load.
    Load(angle, v7, 7);
    EXPECT_EQ(angle.GetValue(), 10.5);
    EXPECT_EQ(angle.GetPartner(), nullptr);
}

TEST_F(AttributeRecords, OlderLengthRecords) {
    // The versions sit on both sides of each change in the layout: 3 adds decimals and unit, 7
    // adds annotation and partner, and 18 adds the layout code.
    struct Case {
        uint8_t version;
        std::string bytes;
        uint8_t decimals;
        uint8_t unit;
        uint8_t annotation;
        uint8_t layout;
    };
    // Fields a file does not hold keep the values of a new length.
    const Case cases[] = {
        {2, RecordBytes().Double(5.25).str(), 3, kMetre, 0, kLengthDefaultLayout},
        {3, RecordBytes().Double(5.25).Byte(1).Byte(kChain).str(), 1, kChain, 0,
         kLengthDefaultLayout},
        {6, RecordBytes().Double(5.25).Byte(1).Byte(kChain).str(), 1, kChain, 0,
         kLengthDefaultLayout},
        {7, RecordBytes().Double(5.25).Byte(1).Byte(kChain).Byte(8).Word(0).str(), 1, kChain, 8,
         kLengthDefaultLayout},
        {17, RecordBytes().Double(5.25).Byte(1).Byte(kChain).Byte(8).Word(0).str(), 1, kChain, 8,
         kLengthDefaultLayout},
        {18, RecordBytes().Double(5.25).Byte(1).Byte(kChain).Byte(8).Word(0).Byte(2).str(), 1, kChain,
         8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << int(c.version));
        // Each case needs a new length. Fields missing from the record are left untouched, so a
        // reused object would carry over values from the case before.
        Length length;
        Load(length, c.bytes, c.version);
        EXPECT_EQ(length.GetValue(), 5.25);
        EXPECT_EQ(length.GetDecimals(), c.decimals);
        EXPECT_EQ(length.GetUnit(), c.unit);
        EXPECT_EQ(length.GetAnnotation(), c.annotation);
        EXPECT_EQ(length.GetFormat(), c.layout);
    }
}

TEST_F(AttributeRecords, OlderAreaRecordsHoldOneMoreByte) {
    // Version 2 and older: value, unit, a byte the next one overwrites, then
    // show unit, decimals and layout code: five bytes after the value.
    for (uint8_t version : {1, 2}) {
        Area area;
        // Here the 9 is the byte that gets overwritten, so show unit is 0, decimals 2 and layout
        // 3. Read in the newer form, show unit would come out as 9 and one byte would be left
        // over.
        Load(area, RecordBytes().Double(850.0).Byte(kSquareMetre).Byte(9).Byte(0).Byte(2).Byte(3).str(),
             version);
        EXPECT_EQ(area.GetShowUnit(), 0);
        EXPECT_EQ(area.GetDecimals(), 2);
        EXPECT_EQ(area.GetFormat(), 3);
    }
    Area area;
    // From version 3 the extra byte is gone and four bytes follow the value.
    Load(area, RecordBytes().Double(850.0).Byte(kHectare).Byte(0).Byte(2).Byte(3).str(), 3);
    EXPECT_EQ(area.GetUnit(), kHectare);
    EXPECT_EQ(area.GetShowUnit(), 0);
    EXPECT_EQ(area.GetDecimals(), 2);
    EXPECT_EQ(area.GetFormat(), 3);
}

TEST_F(AttributeRecords, ARecordCutShortFails) {
    // The record stops after 10 of its 12 bytes, so value, unit and show unit can be read and the
    // decimals run into the end.
    const std::string bytes = RecordBytes().Double(850.0).Byte(kSquareMetre).Byte(1).str();
    Area area;
    Archive ar(bytes);
    try {
        area.Serialize(ar);
        // Reached only if Serialize returns normally, which would mean that a short record was
        // accepted.
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.GetKind(), ArchiveError::Kind::EndOfFile);
    }
}

TEST_F(AttributeRecords, ValuesAreCreatedByName) {
    Angle angle(12.0, kAngleDegrees);
    Length length;
    Area area;
    Attribute plain;
    Archive out;
    out.WriteObject(&angle);
    out.WriteObject(&length);
    out.WriteObject(&area);
    out.WriteObject(&plain);
    // A class met for the first time is written with its name: six bytes of header and the five
    // letters of "Angle" make the 11 compared here.
    EXPECT_EQ(out.Buffer().substr(0, 11), RecordBytes().NewClass("Angle").str());

    Archive in(out.Buffer());
    // Asking for the base class is enough, since the name in the record decides which class is
    // created. The type codes below confirm it.
    auto a = in.ReadOwned<Attribute>();
    auto l = in.ReadOwned<Attribute>();
    auto r = in.ReadOwned<Attribute>();
    auto p = in.ReadOwned<Attribute>();
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(a->GetType(), kAttributeAngle);
    EXPECT_EQ(l->GetType(), kAttributeLength);
    EXPECT_EQ(r->GetType(), kAttributeArea);
    EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(Attribute));
    double value = 0;
    a->GetValueInto(value);
    EXPECT_EQ(value, 12.0);
}

// A bearing and distance label, written as objects, come back linked both
// ways: the distance refers back to the bearing by its archive index.
TEST_F(AttributeRecords, LinkedPairReadsBackLinkedBothWays) {
    Angle bearing;
    bearing.SetValueAndUnit(45.0609, kAnglePacked);
    bearing.SetRounding(kRound1Second);
    Length distance;
    distance.SetLengthAndUnit(12.5, kMetre);
    distance.SetDecimals(3);
    // Both directions are set, because a link named by one side only would be dropped on reading.
    bearing.SetPartner(&distance);
    distance.SetPartner(&bearing);

    Archive out;
    out.WriteObject(&bearing);
    out.WriteObject(&distance);
    // Classes and objects share one numbering that starts at 1. Writing the bearing reaches the
    // distance through the partner field and stores it there in full. The distance's own partner
    // is then just index 2, and the second WriteObject adds nothing but index 4.
    const std::string expected = RecordBytes()
                                     .NewClass("Angle")  // class 1, object 2
                                     .Double(45.0609)
                                     .Word(1)
                                     .Byte(kAnglePacked)
                                     .Byte(1)
                                     .Byte(0)
                                     .NewClass("Length")  // class 3, object 4
                                     .Double(12.5)
                                     .Byte(3)
                                     .Byte(kMetre)
                                     .Byte(0)
                                     .Word(2)  // back to the bearing
                                     .Byte(kLengthDefaultLayout)
                                     .Word(4)  // the distance again
                                     .str();
    EXPECT_EQ(out.Buffer(), expected);

    for (bool lengthFirst : {false, true}) {
        SCOPED_TRACE(lengthFirst ? "distance first" : "bearing first");
        // Object numbers belong to one archive, so each order is written to a new one. With the
        // distance first the numbering turns round: distance 2, bearing 4.
        Archive pairOut;
        if (lengthFirst) {
            pairOut.WriteObject(&distance);
            pairOut.WriteObject(&bearing);
        } else {
            pairOut.WriteObject(&bearing);
            pairOut.WriteObject(&distance);
        }
        Archive in(pairOut.Buffer());
        std::unique_ptr<Angle> a;
        std::unique_ptr<Length> l;
        // The second read finds only an index, because its object was already created while the
        // first was being read. ReadOwned must still hand that object over, and reading has to
        // follow the order of writing.
        if (lengthFirst) {
            l = in.ReadOwned<Length>();
            a = in.ReadOwned<Angle>();
        } else {
            a = in.ReadOwned<Angle>();
            l = in.ReadOwned<Length>();
        }
        // Both pointers are dereferenced below, so a missing object has to end the test here.
        ASSERT_TRUE(a && l);
        EXPECT_EQ(a->GetPartner(), l.get());
        EXPECT_EQ(l->GetPartner(), a.get());
        EXPECT_EQ(a->GetValue(), 45.0609);
        EXPECT_EQ(l->GetValue(), 12.5);
    }
}

// A damaged file can name a partner that does not name the value back; such
// a link would dangle once its target is deleted, so it is not kept.
TEST_F(AttributeRecords, OneSidedLinksFromAFileAreDropped) {
    {
        // A bearing whose distance names no partner.
        const std::string bytes = RecordBytes()
                                      .NewClass("Angle")
                                      .Double(1.0)
                                      .Word(1)
                                      .Byte(0)
                                      .Byte(1)
                                      .Byte(0)
                                      .NewClass("Length")
                                      .Double(2.0)
                                      .Byte(3)
                                      .Byte(0)
                                      .Byte(0)
                                      .Word(0)
                                      .Byte(4)
                                      .str();
        Archive in(bytes);
        auto a = in.ReadOwned<Angle>();
        // The distance was read with a null partner, so it does not confirm the link and the
        // bearing must let go of it.
        EXPECT_EQ(a->GetPartner(), nullptr);
    }
    {
        // Two bearings naming the same distance; it names the first.
        Angle first(1.0, kAngleDegrees);
        Length distance;
        first.SetPartner(&distance);
        distance.SetPartner(&first);
        Archive out;
        out.WriteObject(&first);  // class 1, object 2; Length class 3, object 4
        out.WriteObject(&distance);
        // A third record is added by hand. 0x8001 is a reference to class 1, Angle, which the
        // archive already knows, and the closing 4 names the distance as partner of this second
        // bearing too.
        const std::string bytes =
            out.Buffer() +
            RecordBytes().Word(0x8001).Double(3.0).Word(1).Byte(0).Byte(1).Byte(0).Word(4).str();
        Archive in(bytes);
        auto a1 = in.ReadOwned<Angle>();
        auto l = in.ReadOwned<Length>();
        auto a2 = in.ReadOwned<Angle>();
        // The first pair is confirmed from both sides and must survive the later claim by the
        // second bearing.
        EXPECT_EQ(a1->GetPartner(), l.get());
        EXPECT_EQ(l->GetPartner(), a1.get());
        EXPECT_EQ(a2->GetPartner(), nullptr);
        // Deleting the bearing must also clear the pointer held by the distance, which would
        // otherwise point to freed memory.
        a1.reset();
        EXPECT_EQ(l->GetPartner(), nullptr);
    }
    {
        // An inline bearing (no archive index) cannot be named back.
        Angle inlineBearing;
        Length distance;
        inlineBearing.SetPartner(&distance);
        distance.SetPartner(&inlineBearing);
        // Store gives the outer bearing no index, so whatever the distance in these bytes names as
        // its partner, it cannot be the object filled by Serialize below.
        const std::string bytes = Store(inlineBearing);
        Angle read;
        Archive in(bytes);
        read.Serialize(in);
        EXPECT_EQ(read.GetPartner(), nullptr);
    }
}

TEST_F(AttributeRecords, ReadingReplacesAnOldLinkOnBothSides) {
    Angle angle;
    Length old;
    angle.SetPartner(&old);
    old.SetPartner(&angle);
    // The record holds a null partner, yet the angle is linked when it is read. Overwriting only
    // its own pointer would leave the old distance still naming it, so the link has to be undone
    // on both sides first.
    Load(angle, RecordBytes().Double(10.5).Word(2).Byte(3).Byte(10).Byte(2).Word(0).str(), 30);
    EXPECT_EQ(angle.GetPartner(), nullptr);
    EXPECT_EQ(old.GetPartner(), nullptr);
}

// Deleting one value of a pair leaves the other with no partner, and it
// saves a null partner.
TEST_F(AttributeRecords, DeletingOneOfAPairClearsTheOther) {
    {
        // The pair lives on the heap so that one value can be deleted while the other is still in
        // use.
        auto bearing = std::make_unique<Angle>();
        auto distance = std::make_unique<Length>();
        bearing->SetPartner(distance.get());
        distance->SetPartner(bearing.get());
        distance.reset();
        EXPECT_EQ(bearing->GetPartner(), nullptr);
        const std::string bytes = Store(*bearing);
        // In an angle's record the partner reference is the last field, so its two bytes end the
        // buffer.
        EXPECT_EQ(bytes.substr(bytes.size() - 2), RecordBytes().Word(0).str());
        bearing->Unlink();  // nothing left to touch
    }
    {
        auto bearing = std::make_unique<Angle>();
        auto distance = std::make_unique<Length>();
        bearing->SetPartner(distance.get());
        distance->SetPartner(bearing.get());
        bearing.reset();
        EXPECT_EQ(distance->GetPartner(), nullptr);
        const std::string bytes = Store(*distance);
        // In a length's record the layout byte follows the partner, so the reference starts three
        // bytes before the end.
        EXPECT_EQ(bytes.substr(bytes.size() - 3, 2), RecordBytes().Word(0).str());
    }
}

}  // namespace
