#pragma once
// What a JPEG file of ours says about itself: a JPEG comment and three EXIF fields.
//
// A snapshot leaves the program and is shown to patients and sent to laboratories, where nobody
// knows which program made it. So every JPEG we write names the program, the patient, the view
// and the time, and says in words that it is a simulation, in places every viewer and every
// metadata tool shows (the COM segment, EXIF ImageDescription, Software and DateTimeOriginal).
// The pixels are the same with or without it.
//
// Texts are UTF-8. EXIF declares its text fields ASCII, yet every reader we know passes UTF-8
// through unchanged, and a patient's name must not lose its letters.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvo {

struct JpegMetadata {
    std::string comment;          // the COM segment
    std::string imageDescription; // EXIF 0x010E
    std::string software;         // EXIF 0x0131
    std::string dateTimeOriginal; // EXIF 0x9003, "YYYY:MM:DD HH:MM:SS"

    bool isEmpty() const
    {
        return comment.empty() && imageDescription.empty() && software.empty() && dateTimeOriginal.empty();
    }
    bool operator==(const JpegMetadata&) const = default;
};

// A segment's payload is at most 65,533 bytes; longer texts are cut there (at a UTF-8 character
// boundary), never refused: a snapshot is saved whatever the patient is called.
inline constexpr std::size_t kMaxJpegSegmentPayload = 65533;

// The payload of the APP1 segment (from "Exif\0\0" on), little-endian TIFF; empty when the
// metadata has no EXIF field.
std::vector<std::uint8_t> exifSegmentPayload(const JpegMetadata& metadata);
// The comment as the COM segment's payload (cut to fit).
std::vector<std::uint8_t> commentSegmentPayload(const JpegMetadata& metadata);

// Reads the comment and the three fields from a JPEG file's bytes (segments before the first
// scan), from files of any program: big- or little-endian EXIF, fields in IFD0 or the EXIF IFD.
// Anything damaged or missing is left empty; only bytes that are no JPEG at all are an error
// (ImageError).
JpegMetadata readJpegMetadata(const std::uint8_t* data, std::size_t size);
JpegMetadata readJpegMetadataFile(const std::string& path);

// ---- what a snapshot says -----------------------------------------------------------------------

inline constexpr const char* kSnapshotNotice = "Treatment simulation \xE2\x80\x94 not a clinical photograph";

struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
};

struct SnapshotDescription {
    std::string program; // "Orvo Divuvev"
    std::string version; // "2.4.0"
    std::string patient; // may be empty
    std::string view;    // the view shown, "" when none
    DateTime taken;
    bool operator==(const SnapshotDescription&) const = default;
};

// The comment holds one fact a line ("Patient: Smith"), the notice first, so that a person
// reading it in any viewer sees at once what the picture is; ImageDescription says the same on
// one line. Line breaks and other control characters in the texts become spaces.
JpegMetadata describeSnapshot(const SnapshotDescription& description);
// The description back from metadata describeSnapshot made; nothing when the comment is not ours.
std::optional<SnapshotDescription> parseSnapshotDescription(const JpegMetadata& metadata);

} // namespace orvo
