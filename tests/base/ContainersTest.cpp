/*
 * Tests of the base containers, each case building its container afresh and checking it through
 * its public calls: counts, capacities, stored values and the status each call returns (1 done, 0
 * refused, -1 or an index where a call gives one). They trace growth in steps of the constructor's
 * value, shifting on removal, deep copies of owned objects, byte-sum hashing with a shared default
 * for misses, lookup of the newest entry for a repeated name, byte-order sorting and ring
 * positions. Counted's static counter shows when an owning array copies or destroys objects.
 */
#include "base/Containers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Capacity grows a whole step at a time: ten Adds fill a capacity of 10, and the eleventh raises
// it to 20. Add returns the new element's index.
TEST(CDArrayTest, GrowsByStepAndTruncatesToMultiples)
{
    CDArray<int32_t> a(10);
    EXPECT_EQ(a.Add(0), 0);
    EXPECT_EQ(a.GetCapacity(), 10);
    for (int i = 1; i < 10; ++i) a.Add(i);
    EXPECT_EQ(a.GetCapacity(), 10);
    EXPECT_EQ(a.Add(10), 10);
    EXPECT_EQ(a.GetCapacity(), 20);

    // One truncation: the count asked for, and the count and capacity expected after it.
    struct Case {
        int32_t truncateTo, count, capacity;
    };
    // Each case starts from 15 elements (capacity 20).
    const std::vector<Case> cases = {{11, 11, 20}, {10, 10, 10}, {0, 0, 0}, {15, 15, 20}, {16, 15, 20}};
    // Capacity after Truncate is the smallest multiple of the step that holds the new count: 11
    // gives 20, 10 gives 10, 0 gives 0. A count at or above the current 15 changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.truncateTo);
        CDArray<int32_t> b(10);
        for (int i = 0; i < 15; ++i) b.Add(i * 3);
        b.Truncate(c.truncateTo);
        EXPECT_EQ(b.GetCount(), c.count);
        EXPECT_EQ(b.GetCapacity(), c.capacity);
        // The elements kept still hold i * 3, so truncation that shrinks the buffer carries them
        // over.
        for (int i = 0; i < b.GetCount(); ++i) EXPECT_EQ(*b.GetAt(i), i * 3);
    }
}

TEST(CDArrayTest, TruncateKeepBufferKeepsTheStorageForRefilling)
{
    CDArray<int32_t> a(10);
    for (int i = 0; i < 25; ++i) a.Add(i);
    // The first element's address, kept to prove later that the buffer was never replaced.
    const int32_t* storage = a.GetAt(0);
    // 25, the current count, is refused along with 30 and -1, so only a count from 0 to 24
    // truncates.
    for (int32_t n : {30, 25, -1}) {  // out of range: nothing changes
        a.TruncateKeepBuffer(n);
        EXPECT_EQ(a.GetCount(), 25);
    }
    a.TruncateKeepBuffer(7);
    EXPECT_EQ(a.GetCount(), 7);
    EXPECT_EQ(*a.GetAt(6), 6);
    a.TruncateKeepBuffer(0);
    EXPECT_EQ(a.GetCount(), 0);
    // Twenty-five Adds with a step of 10 reached 30, and TruncateKeepBuffer keeps that capacity
    // even at count 0.
    EXPECT_EQ(a.GetCapacity(), 30);
    for (int i = 0; i < 25; ++i) a.Add(100 + i);  // refilled without a new buffer
    EXPECT_EQ(a.GetAt(0), storage);
    EXPECT_EQ(*a.GetAt(24), 124);
}

TEST(CDArrayTest, RemoveAtBoundsAndShift)
{
    CDArray<int32_t> a(10);
    for (int i = 0; i < 5; ++i) a.Add(i);
    // Indexes outside 0..count-1 return 0 and remove nothing; a removal returns 1 and shifts the
    // later elements down, so removing 4 and then 1 from 0..4 leaves 0, 2, 3.
    EXPECT_EQ(a.RemoveAt(-1), 0);
    EXPECT_EQ(a.RemoveAt(5), 0);
    EXPECT_EQ(a.GetCount(), 5);
    EXPECT_EQ(a.RemoveAt(4), 1);
    EXPECT_EQ(a.RemoveAt(1), 1);
    ASSERT_EQ(a.GetCount(), 3);
    EXPECT_EQ(*a.GetAt(0), 0);
    EXPECT_EQ(*a.GetAt(1), 2);
    EXPECT_EQ(*a.GetAt(2), 3);
    // RemoveAt never gives back storage.
    EXPECT_EQ(a.GetCapacity(), 10);

    CDArray<int32_t> copy(3);
    // Assignment takes the source's step (10) as well as its elements.
    copy = a;
    EXPECT_EQ(copy.GetGrowBy(), 10);
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(*copy.GetAt(2), 3);
    // Changing the step empties the array, as the count of 0 shows.
    copy.SetGrowBy(4);
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_EQ(copy.GetGrowBy(), 4);
}

TEST(CDArrayTest, SwapReserveAndCopyToTheStepsMultiple)
{
    CDArray<int32_t> a(10), b(3);
    for (int i = 0; i < 25; ++i) a.Add(i);
    b.Add(-1);
    // Swap exchanges steps as well as elements.
    a.Swap(b);
    ASSERT_EQ(a.GetCount(), 1);
    EXPECT_EQ(*a.GetAt(0), -1);
    EXPECT_EQ(a.GetGrowBy(), 3);
    ASSERT_EQ(b.GetCount(), 25);
    EXPECT_EQ(*b.GetAt(24), 24);
    EXPECT_EQ(b.GetGrowBy(), 10);

    CDArray<int32_t> copy(4);
    copy = b;  // the capacity adding one by one would reach
    // 25 elements at the copied step of 10 give 30, not the 28 that the destination's old step of
    // 4 would give.
    EXPECT_EQ(copy.GetCapacity(), 30);
    EXPECT_EQ(*copy.GetAt(24), 24);

    // Reserve sets the capacity to exactly 40, although 40 is not a multiple of the step of 3.
    EXPECT_EQ(a.Reserve(40), 1);
    EXPECT_EQ(a.GetCapacity(), 40);
    const int32_t* storage = a.GetAt(0);
    // 1 + 39 = 40 elements fill the reservation exactly.
    for (int i = 0; i < 39; ++i) a.Add(i);  // no new buffer up to the room reserved
    EXPECT_EQ(a.GetAt(0), storage);
    EXPECT_EQ(*a.GetAt(0), -1);
    EXPECT_EQ(a.Reserve(5), 1);  // never shrinks
    EXPECT_EQ(a.GetCapacity(), 40);
}

TEST(CDArrayTest, AddOfOwnElementSurvivesGrowth)
{
    // With a step of 1 every Add grows the capacity, so the argument passed by reference points
    // into the buffer being replaced.
    CDArray<int32_t> a(1);
    a.Add(7);
    for (int i = 0; i < 20; ++i) a.Add(*a.GetAt(0));
    EXPECT_EQ(*a.GetAt(20), 7);
}

// CGInt elements must survive being shifted and destroyed: RemoveAt(0) leaves 10..60, and
// Truncate(4) leaves 10..40.
TEST(CDArrayTest, HoldsValueHoldersWithVirtualDestructor)
{
    CDArray<CGInt> a(2);
    for (int i = 0; i < 7; ++i) {
        CGInt v;
        v.SetValue(i * 10);
        a.Add(v);
    }
    a.RemoveAt(0);
    a.Truncate(4);
    ASSERT_EQ(a.GetCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.GetAt(i)->GetValue(), (i + 1) * 10);
    EXPECT_EQ(a.GetAt(3)->Approach(0, 100), 1);
}

// Counts live instances so tests can see when an owning array makes or deletes copies.
struct Counted : CUtils {
    explicit Counted(int v) : value(v) { ++alive; }
    Counted(const Counted& o) : CUtils(), value(o.value) { ++alive; }
    ~Counted() override { --alive; }
    int value;
    static int alive;
};
int Counted::alive = 0;

TEST(CDObjArrayTest, OwnsCopiesAndKeepsNullSlots)
{
    {
        CDObjArray<Counted> a(10);
        // The temporary passed to Add is destroyed, and the array holds its own copy, so two Adds
        // leave two alive.
        EXPECT_EQ(a.Add(Counted(1)), 0);
        EXPECT_EQ(a.AddNull(), 1);
        EXPECT_EQ(a.Add(Counted(3)), 2);
        EXPECT_EQ(Counted::alive, 2);

        CDObjArray<Counted> b(10);
        // Copy makes a deep copy: a null slot stays null, each object gets a new instance at a new
        // address, and the live count rises from 2 to 4.
        EXPECT_EQ(b.Copy(a), 1);
        ASSERT_EQ(b.GetCount(), 3);
        EXPECT_EQ(b.GetAt(1), nullptr);
        EXPECT_EQ(b.GetAt(2)->value, 3);
        EXPECT_NE(b.GetAt(2), a.GetAt(2));
        EXPECT_EQ(Counted::alive, 4);

        // Index 3 is past the count of 3 and is refused. Removing index 0 deletes its object, and
        // the null slot moves down to 0.
        EXPECT_EQ(a.RemoveAt(3), 0);
        EXPECT_EQ(a.RemoveAt(0), 1);
        EXPECT_EQ(Counted::alive, 3);
        EXPECT_EQ(a.GetAt(0), nullptr);

        // RemoveFrom(1) deletes every object from index 1 on (the null slot deletes nothing); a
        // start past the count does nothing.
        b.RemoveFrom(1);
        EXPECT_EQ(b.GetCount(), 1);
        EXPECT_EQ(Counted::alive, 2);
        b.RemoveFrom(5);
        EXPECT_EQ(b.GetCount(), 1);
    }
    // Destroying both arrays deletes their remaining objects.
    EXPECT_EQ(Counted::alive, 0);
}

TEST(CGHashTest, BucketsOverwriteAndZeroedDefault)
{
    // HashKey sums the key's bytes and takes the sum modulo the bucket count, so anagrams collide:
    // "AB" gives (65 + 66) % 10 = 1, the same bucket as "BA".
    CGHash<int32_t> h;
    EXPECT_EQ(h.GetBucketCount(), 10);
    EXPECT_EQ(h.HashKey("AB"), h.HashKey("BA"));
    EXPECT_EQ(h.HashKey("AB"), (65 + 66) % 10);
    // Bytes above 0x7F count as unsigned.
    EXPECT_EQ(h.HashKey("\x83\x7B"), (0x83 + 0x7B) % 10);

    // SetAt returns 1 both for a new key and when it overwrites one.
    EXPECT_EQ(h.SetAt("AB", 1), 1);
    EXPECT_EQ(h.SetAt("BA", 2), 1);
    EXPECT_EQ(h.SetAt("AB", 3), 1);
    EXPECT_EQ(h.Find("AB"), 3);
    EXPECT_EQ(h.Find("BA"), 2);

    EXPECT_EQ(h.Contains("ab"), 0);
    EXPECT_EQ(h.Find("ab"), 0);
    h.Find("ab") = 99;  // written into the shared default ...
    EXPECT_EQ(h.Find("zz"), 0);  // ... and gone at the next lookup
    // Neither a null pointer nor an empty CGStr is ever found.
    EXPECT_EQ(h.Contains(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(h.Contains(CGStr()), 0);

    // Updates through the reference stick for present names.
    h.Find("BA") += 5;
    EXPECT_EQ(h.Find("BA"), 7);

    CDStringArray keys(10);
    EXPECT_EQ(h.GetKeys(keys), 1);
    ASSERT_EQ(keys.GetCount(), 2);
    EXPECT_STREQ(keys.GetAt(0), "AB");  // same bucket, insertion order
    EXPECT_STREQ(keys.GetAt(1), "BA");

    // RemoveKey returns 0 for an absent key, while RemoveIfPresent returns 1 even for an absent or
    // null one.
    EXPECT_EQ(h.RemoveKey("AB"), 1);
    EXPECT_EQ(h.RemoveKey("AB"), 0);
    EXPECT_EQ(h.RemoveIfPresent("AB"), 1);
    EXPECT_EQ(h.RemoveIfPresent(static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(h.Find("BA"), 7);

    // Rebucketing drops the entries, as BA's loss shows; a count of 0 is refused and the 200
    // buckets stay.
    EXPECT_EQ(h.SetBucketCount(200), 1);
    EXPECT_EQ(h.Contains("BA"), 0);
    EXPECT_EQ(h.SetBucketCount(0), 0);
    EXPECT_EQ(h.GetBucketCount(), 200);

    h.SetAt("x", 1);
    EXPECT_EQ(h.RemoveAll(), 1);
    EXPECT_EQ(h.Contains("x"), 0);
    EXPECT_EQ(h.SetAt("x", 1), 0);  // no buckets until SetBucketCount
    EXPECT_EQ(h.SetBucketCount(10), 1);
    EXPECT_EQ(h.SetAt("x", 1), 1);
}

TEST(CGHashTest, StringDefaultIsCleanAfterWriteIntoMiss)
{
    // The default of a missed Find is a real CGStr: writing into it must neither
    // leak nor survive to the next miss (AddressSanitizer checks the first).
    CGHash<CGStr> h;
    h.SetAt("KEY", CGStr("value"));
    h.Find("absent") = "written into the default";
    // A miss returns the default with no text, whatever was written into an earlier miss.
    EXPECT_EQ(h.Find("other").GetText(), nullptr);
    h.Find("absent").Append("again");
    CGStr& d = h.Find("third");
    EXPECT_EQ(d == CGStr(), 1);
    EXPECT_STREQ(h.Find("KEY").GetText(), "value");

    // Assignment copies the values, so later writes into h do not reach copy.
    CGHash<CGStr> copy;
    copy = h;
    h.Find("KEY") = "changed";
    EXPECT_STREQ(copy.Find("KEY").GetText(), "value");
}

TEST(CDArrayHashTest, SecondAddOfNameFindsNewerIndex)
{
    // Adding a name again appends a new element. GetIndex then gives the newer index, and the
    // older value stays at 0.
    CDArrayHash<int32_t> a;
    EXPECT_EQ(a.Add("a", 10), 0);
    EXPECT_EQ(a.Add("a", 20), 1);
    EXPECT_EQ(a.GetIndex("a"), 1);
    EXPECT_EQ(*a.GetAt(0), 10);
    EXPECT_EQ(a.GetIndex("b"), -1);
    // A null name is still stored as an element.
    EXPECT_EQ(a.Add(static_cast<const char*>(nullptr), 30), 2);
    EXPECT_EQ(a.GetCount(), 3);
    EXPECT_EQ(a.RemoveAll(), 1);
    EXPECT_EQ(a.GetIndex("a"), -1);
    // Reset(10) comes before reuse, after which indexes start again from 0.
    EXPECT_EQ(a.Reset(10), 1);
    EXPECT_EQ(a.Add("b", 1), 0);
    EXPECT_EQ(a.GetIndex("b"), 0);
}

TEST(CDStringArrayTest, CopiesSortsAndRemoves)
{
    CDStringArray s(2);
    const char* texts[] = {"b", "B", "\x83\x7B", "a", ""};
    for (const char* t : texts) EXPECT_GE(s.Add(t), 0);
    // A null text is refused with -1, and the count stays at five.
    EXPECT_EQ(s.Add(nullptr), -1);
    EXPECT_EQ(s.GetCount(), 5);
    EXPECT_EQ(s.Sort(), 1);
    // The sort compares bytes as unsigned: empty first, capitals before small letters, and a byte
    // above 0x7F last.
    const char* sorted[] = {"", "B", "a", "b", "\x83\x7B"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(s.GetAt(i), sorted[i]);
    // Index 5 equals the count and is refused.
    EXPECT_EQ(s.SetAt(5, "x"), 0);
    EXPECT_EQ(s.SetAt(0, "z"), 1);
    EXPECT_STREQ(s.GetAt(0), "z");
    EXPECT_EQ(s.RemoveAt(-1), 0);
    EXPECT_EQ(s.RemoveAt(0), 1);
    EXPECT_STREQ(s.GetAt(0), "B");
    s.RemoveFrom(2);
    EXPECT_EQ(s.GetCount(), 2);
    CDStringArray empty(10);
    // Sorting an empty array succeeds.
    EXPECT_EQ(empty.Sort(), 1);
}

TEST(CGRingBufferTest, PositionsAfterOneLapAndAHalf)
{
    CGRingBuffer<int32_t> r;
    // Add returns -1 until SetSize gives the buffer room.
    EXPECT_EQ(r.Add(1), -1);  // before SetSize
    EXPECT_EQ(r.SetSize(3), 1);
    // Add returns the position the next value goes to: 10 goes to 0 and returns 1, 20 goes to 1,
    // 30 goes to 2 and wraps to 0, and 40 overwrites 10 at 0 and returns 1.
    EXPECT_EQ(r.Add(10), 1);
    EXPECT_EQ(r.Add(20), 2);
    EXPECT_EQ(r.Add(30), 0);
    EXPECT_EQ(r.Add(40), 1);
    EXPECT_EQ(*r.GetRelative(-1), 40);  // slot 1 holds 40
    EXPECT_EQ(*r.GetAt(2), 30);         // slot 0 holds 30
    EXPECT_EQ(*r.GetAt(0), 40);
    EXPECT_EQ(*r.GetAt(1), 20);
    // GetRelative(k) reads position (1 + k) mod 3 from the next write position 1: 0 gives the
    // oldest, 20; -1 and 2 give 40; -3 comes back round to 20.
    EXPECT_EQ(*r.GetRelative(0), 20);
    EXPECT_EQ(*r.GetRelative(1), 30);
    EXPECT_EQ(*r.GetRelative(2), 40);
    EXPECT_EQ(*r.GetRelative(-3), 20);
    // Clear leaves the buffer as it was before SetSize, so Add fails again.
    EXPECT_EQ(r.Clear(), 1);
    EXPECT_EQ(r.Add(1), -1);
}

TEST(DArraySearchIndexTest, ReusesLowestFreeSlot)
{
    int x = 0, y = 0;
    CDArray<int*> a(10);
    // The macro returns the lowest null slot's index, appending a null slot when there is none.
    EXPECT_EQ(DARRAY_SEARCHINDEX(a), 0);  // appends a null slot
    *a.GetAt(0) = &x;
    EXPECT_EQ(DARRAY_SEARCHINDEX(a), 1);
    *a.GetAt(1) = &y;
    a.Add(&x);
    *a.GetAt(1) = nullptr;
    // Slot 1 was nulled among three, so it is reused and nothing is appended.
    EXPECT_EQ(DARRAY_SEARCHINDEX(a), 1);
    EXPECT_EQ(a.GetCount(), 3);
}

}  // namespace
