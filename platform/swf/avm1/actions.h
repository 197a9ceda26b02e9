// The AVM1 action model: one record per action with its operands, and the decoder and encoder
// between action bytes (as held by DoAction, DoInitAction and button conditions) and records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/swf/result.h"

namespace swf::avm1 {

// Action codes. Codes from 0x80 up carry a 16-bit payload length after the code byte.
enum class Op : std::uint8_t {
    End = 0x00,
    // frame control (SWF 3)
    NextFrame = 0x04,
    PreviousFrame = 0x05,
    Play = 0x06,
    Stop = 0x07,
    ToggleQuality = 0x08,
    StopSounds = 0x09,
    // arithmetic, logic and strings (SWF 4)
    Add = 0x0A,
    Subtract = 0x0B,
    Multiply = 0x0C,
    Divide = 0x0D,
    Equals = 0x0E,
    Less = 0x0F,
    And = 0x10,
    Or = 0x11,
    Not = 0x12,
    StringEquals = 0x13,
    StringLength = 0x14,
    StringExtract = 0x15,
    Pop = 0x17,
    ToInteger = 0x18,
    GetVariable = 0x1C,
    SetVariable = 0x1D,
    SetTarget2 = 0x20,
    StringAdd = 0x21,
    GetProperty = 0x22,
    SetProperty = 0x23,
    CloneSprite = 0x24,
    RemoveSprite = 0x25,
    Trace = 0x26,
    StartDrag = 0x27,
    EndDrag = 0x28,
    StringLess = 0x29,
    Throw = 0x2A,
    CastOp = 0x2B,
    ImplementsOp = 0x2C,
    RandomNumber = 0x30,
    MBStringLength = 0x31,
    CharToAscii = 0x32,
    AsciiToChar = 0x33,
    GetTime = 0x34,
    MBStringExtract = 0x35,
    MBCharToAscii = 0x36,
    MBAsciiToChar = 0x37,
    // objects and functions (SWF 5 and later)
    Delete = 0x3A,
    Delete2 = 0x3B,
    DefineLocal = 0x3C,
    CallFunction = 0x3D,
    Return = 0x3E,
    Modulo = 0x3F,
    NewObject = 0x40,
    DefineLocal2 = 0x41,
    InitArray = 0x42,
    InitObject = 0x43,
    TypeOf = 0x44,
    TargetPath = 0x45,
    Enumerate = 0x46,
    Add2 = 0x47,
    Less2 = 0x48,
    Equals2 = 0x49,
    ToNumber = 0x4A,
    ToString = 0x4B,
    PushDuplicate = 0x4C,
    StackSwap = 0x4D,
    GetMember = 0x4E,
    SetMember = 0x4F,
    Increment = 0x50,
    Decrement = 0x51,
    CallMethod = 0x52,
    NewMethod = 0x53,
    InstanceOf = 0x54,
    Enumerate2 = 0x55,
    BitAnd = 0x60,
    BitOr = 0x61,
    BitXor = 0x62,
    BitLShift = 0x63,
    BitRShift = 0x64,
    BitURShift = 0x65,
    StrictEquals = 0x66,
    Greater = 0x67,
    StringGreater = 0x68,
    Extends = 0x69,
    // actions with a payload
    GotoFrame = 0x81,
    GetUrl = 0x83,
    StoreRegister = 0x87,
    ConstantPool = 0x88,
    WaitForFrame = 0x8A,
    SetTarget = 0x8B,
    GoToLabel = 0x8C,
    WaitForFrame2 = 0x8D,
    DefineFunction2 = 0x8E,
    Try = 0x8F,
    With = 0x94,
    Push = 0x96,
    Jump = 0x99,
    GetUrl2 = 0x9A,
    DefineFunction = 0x9B,
    If = 0x9D,
    Call = 0x9E,
    GotoFrame2 = 0x9F,
};

// The action's name as the format documents it without the "Action" prefix ("Push",
// "DefineFunction2"), or "Unknown" for a code this model does not list.
std::string_view op_name(Op op);
// Whether `code` is one this model lists.
bool is_known_op(std::uint8_t code);
// Codes from 0x80 up carry a payload with a 16-bit length.
constexpr bool has_payload(std::uint8_t code) {
    return code >= 0x80;
}

// ---- push values ----

struct PushString {  // type 0: a null-terminated string (UTF-8 from SWF 6 on)
    std::string value;
    bool operator==(const PushString&) const = default;
};
struct PushFloat {  // type 1: IEEE single, little-endian
    float value = 0;
    bool operator==(const PushFloat&) const = default;
};
struct PushNull {  // type 2
    bool operator==(const PushNull&) const = default;
};
struct PushUndefined {  // type 3
    bool operator==(const PushUndefined&) const = default;
};
struct PushRegister {  // type 4: register number
    std::uint8_t index = 0;
    bool operator==(const PushRegister&) const = default;
};
struct PushBool {  // type 5: one byte, 0 or 1
    bool value = false;
    bool operator==(const PushBool&) const = default;
};
struct PushDouble {    // type 6: IEEE double stored as its high 32-bit word then its low word,
    double value = 0;  // each little-endian
    bool operator==(const PushDouble&) const = default;
};
struct PushInt {  // type 7: signed 32-bit, little-endian
    std::int32_t value = 0;
    bool operator==(const PushInt&) const = default;
};
struct PushConstant {  // type 8 (one-byte index) or type 9 (two-byte index) into the pool
    std::uint16_t index = 0;
    bool wide = false;  // type 9; an index above 255 needs it
    bool operator==(const PushConstant&) const = default;
};

using PushValue = std::variant<PushString, PushFloat, PushNull, PushUndefined, PushRegister,
                               PushBool, PushDouble, PushInt, PushConstant>;

// ---- payloads ----

struct NoPayload {
    bool operator==(const NoPayload&) const = default;
};
struct GotoFramePayload {  // GotoFrame: frame index counted from 0
    std::uint16_t frame = 0;
    bool operator==(const GotoFramePayload&) const = default;
};
struct GetUrlPayload {  // GetUrl: both strings given in the record
    std::string url;
    std::string target;
    bool operator==(const GetUrlPayload&) const = default;
};
struct StoreRegisterPayload {  // StoreRegister: copies the stack top into a register
    std::uint8_t index = 0;
    bool operator==(const StoreRegisterPayload&) const = default;
};
struct ConstantPoolPayload {  // ConstantPool: a 16-bit count, then that many strings
    std::vector<std::string> strings;
    bool operator==(const ConstantPoolPayload&) const = default;
};
struct WaitForFramePayload {  // WaitForFrame (frame given) and WaitForFrame2 (frame popped)
    std::uint16_t frame = 0;  // WaitForFrame only
    std::uint8_t skip_count = 0;
    bool operator==(const WaitForFramePayload&) const = default;
};
struct StringPayload {  // SetTarget (target path) and GoToLabel (frame label)
    std::string value;
    bool operator==(const StringPayload&) const = default;
};
struct DefineFunctionPayload {  // DefineFunction: the body is the next code_size bytes
    std::string name;           // empty for a function literal (left on the stack)
    std::vector<std::string> params;
    std::uint16_t code_size = 0;
    bool operator==(const DefineFunctionPayload&) const = default;
};

// DefineFunction2 flags as the 16-bit little-endian word.
enum Function2Flag : std::uint16_t {
    kPreloadThis = 0x0001,
    kSuppressThis = 0x0002,
    kPreloadArguments = 0x0004,
    kSuppressArguments = 0x0008,
    kPreloadSuper = 0x0010,
    kSuppressSuper = 0x0020,
    kPreloadRoot = 0x0040,
    kPreloadParent = 0x0080,
    kPreloadGlobal = 0x0100,
};

struct RegisterParam {
    std::uint8_t reg = 0;  // 0: the parameter lives as a local variable, not in a register
    std::string name;
    bool operator==(const RegisterParam&) const = default;
};
struct DefineFunction2Payload {
    std::string name;
    std::uint8_t register_count = 0;  // registers 1..register_count-1 are usable
    std::uint16_t flags = 0;          // Function2Flag bits; the reserved bits are kept
    std::vector<RegisterParam> params;
    std::uint16_t code_size = 0;
    bool operator==(const DefineFunction2Payload&) const = default;
};
struct TryPayload {
    std::uint8_t flags = 0;  // bit 0 catch block, bit 1 finally block, bit 2 catch in register
    std::uint16_t try_size = 0;
    std::uint16_t catch_size = 0;
    std::uint16_t finally_size = 0;
    std::string catch_name;           // when the catch does not go to a register
    std::uint8_t catch_register = 0;  // when it does
    bool catch_in_register() const { return (flags & 0x04) != 0; }
    bool operator==(const TryPayload&) const = default;
};
struct WithPayload {  // With: the block is the next size bytes
    std::uint16_t size = 0;
    bool operator==(const WithPayload&) const = default;
};
struct PushPayload {
    std::vector<PushValue> values;
    bool operator==(const PushPayload&) const = default;
};
struct BranchPayload {  // Jump and If: offset from the end of this action
    std::int16_t offset = 0;
    bool operator==(const BranchPayload&) const = default;
};

// GetUrl2 flags byte: bits 0-1 the send-variables method, bit 6 load into a target clip rather
// than a browser window, bit 7 load variables rather than a movie or page.
enum class SendVarsMethod : std::uint8_t { None = 0, Get = 1, Post = 2 };
struct GetUrl2Payload {
    std::uint8_t flags = 0;
    SendVarsMethod method() const { return static_cast<SendVarsMethod>(flags & 0x03); }
    bool load_target() const { return (flags & 0x40) != 0; }
    bool load_variables() const { return (flags & 0x80) != 0; }
    bool operator==(const GetUrl2Payload&) const = default;
};
struct GotoFrame2Payload {  // GotoFrame2: the frame (number or label) is popped
    bool play = false;
    bool has_scene_bias = false;
    std::uint16_t scene_bias = 0;  // added to a numeric frame when has_scene_bias
    std::uint8_t reserved = 0;     // the six reserved bits, kept for exact round trips
    bool operator==(const GotoFrame2Payload&) const = default;
};
struct RawPayload {  // a code from 0x80 up that this model does not list
    std::vector<std::uint8_t> bytes;
    bool operator==(const RawPayload&) const = default;
};

using Payload =
    std::variant<NoPayload, GotoFramePayload, GetUrlPayload, StoreRegisterPayload,
                 ConstantPoolPayload, WaitForFramePayload, StringPayload, DefineFunctionPayload,
                 DefineFunction2Payload, TryPayload, WithPayload, PushPayload, BranchPayload,
                 GetUrl2Payload, GotoFrame2Payload, RawPayload>;

// One action record. `offset` is where the record starts in the decoded bytes; it plays no part
// in comparisons and the encoder ignores it.
struct Action {
    Op op = Op::End;
    Payload payload;
    std::size_t offset = 0;

    bool operator==(const Action& other) const {
        return op == other.op && payload == other.payload;
    }

    template <class T>
    const T* as() const {
        return std::get_if<T>(&payload);
    }
};

// Decodes every record in `bytes`. Strict: each record must lie wholly inside the buffer, each
// payload must be exactly the length its header declares, strings must be terminated inside
// it, a payload must be of the shape its code requires, function and With bodies must end
// inside the buffer and branch targets must be the start of a record or the end of the buffer.
// Errors give the byte offset of the faulty record.
Result<std::vector<Action>> decode_actions(std::span<const std::uint8_t> bytes);

// Encodes the records in order (no End is added). Fails on a payload the format cannot hold:
// more than 65535 bytes, a string holding a NUL, a one-byte constant index above 255, or a
// payload whose kind does not belong to the code.
Result<std::vector<std::uint8_t>> encode_actions(std::span<const Action> actions);
// One record alone.
Status encode_action(const Action& action, std::vector<std::uint8_t>& out);

// The expected payload kind for an op: true when `payload` fits `op`.
bool payload_fits(Op op, const Payload& payload);

}  // namespace swf::avm1
