// The fixed byte values and limits of the tables this engine writes, kept in one place.
// Any thread may read them: they are constants.
#pragma once

#include "platform/CodePage.h"

#include <cstdint>

namespace lurax::dbase {

// Version byte of a level 5 table without and with a memo file (memos in the 64-byte-block
// layout with a block header). Level 5 shares these values with the level before it.
inline constexpr std::uint8_t kLevel5Version = 0x03;
inline constexpr std::uint8_t kLevel5VersionWithMemo = 0x8B;

// Older tables: plain memos of 512-byte blocks, terminated by 0x1A.
inline constexpr std::uint8_t kLevel3VersionWithMemo = 0x83;

// Level 7 tables (read and updated, never created): a longer header and 48-byte descriptors.
inline constexpr std::uint8_t kLevel7Version = 0x04;
inline constexpr std::uint8_t kLevel7VersionWithMemo = 0x8C;

// Language driver byte of code page 852 (driver "db852po0").
inline constexpr std::uint8_t kLanguageDriver852 = 0x64;
inline constexpr const char* kLanguageDriverName = "db852po0";
// Language driver byte of code page 1250 (Windows), accepted in files copied from elsewhere.
inline constexpr std::uint8_t kLanguageDriver1250 = 0xC8;

// Code page of a table whose language driver byte is 0 or unknown: the program's own
// older tables were all written in 852.
inline constexpr CodePage kDefaultFileCodePage = CodePage::Cp852;

// Memo file: block size of new memo files; the header always fills the first 512 bytes
// so that readers which assume 512-byte headers still find the first block.
inline constexpr int kMemoBlockSize = 64;
inline constexpr int kMemoHeaderSize = 512;
inline constexpr int kLevel3MemoBlockSize = 512;

// Header byte offsets.
inline constexpr int kHeaderSize = 32;
inline constexpr int kProductionIndexFlagOffset = 28;
inline constexpr int kLanguageDriverOffset = 29;
inline constexpr int kLevel7HeaderExtra = 36;  // driver name (32) and 4 reserved bytes
inline constexpr int kDescriptorSize = 32;
inline constexpr int kLevel7DescriptorSize = 48;

inline constexpr char kFieldTerminator = 0x0D;
inline constexpr char kEndOfFile = 0x1A;
inline constexpr char kActiveFlag = ' ';
inline constexpr char kDeletedFlag = '*';

// Limits of the field kinds this engine creates.
inline constexpr int kMaxCharacterWidth = 254;
inline constexpr int kMaxNumericWidth = 20;
inline constexpr int kMaxFields = 255;
inline constexpr int kMaxLevel7Fields = 1024;

// Lock regions, all beyond any real file size so that locks never cover data other
// programs read. Shared opening holds a read lock on the open byte, exclusive opening a
// write lock; writers hold the header byte or the record's byte for the write only.
inline constexpr std::int64_t kOpenLockOffset = 0x7FFFFFFE;
inline constexpr std::int64_t kHeaderLockOffset = 0x7FFFFFFD;
inline constexpr std::int64_t kRecordLockBase = 0x40000000;

// How long a short write lock is retried before the write is refused as busy.
inline constexpr int kLockWaitMs = 3000;

}  // namespace lurax::dbase
