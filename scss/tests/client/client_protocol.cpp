/*
 * Encodes the messages a host sends to the compiler process and decodes those it gets back, in the
 * protobuf wire format. The encoders work from the inside out: a nested message becomes a string
 * of its own, which is then written as a length-delimited field of the message around it.
 * encode_client_frame puts length and compilation id in front, and split_client_frames undoes this
 * for a whole output stream. A frame's body then goes to decode_outbound, which picks the case and
 * hands a nested reader to the matching decoder; the decoders share client_read_fields.
 */
#include "client_protocol.h"

#include "protocol/unknown_fields.h"
#include "protocol/wire_reader.h"
#include "protocol/wire_writer.h"

namespace corvane::client {

namespace {

using protocol::WireError;
using protocol::WireReader;
using protocol::WireType;
using protocol::WireWriter;

// Has no test for empty contents, unlike client_text_field: a field that selects a case has to be
// written even when it holds nothing.
void client_bytes_field(std::string& out, uint32_t number, std::string_view contents) {
  WireWriter(out).write_bytes_field(number, contents);
}

// For a plain proto3 string a missing field reads as empty, so an empty one can be left out.
void client_text_field(std::string& out, uint32_t number, std::string_view text) {
  if (!text.empty()) client_bytes_field(out, number, text);
}

// kNoCase yields an empty message, which the callers still write as a field: an importer entry
// with no case chosen.
std::string encode_client_importer(const ClientImporter& importer) {
  std::string out;
  WireWriter w(out);
  switch (importer.kind) {
    case ClientImporter::kPath: w.write_bytes_field(1, importer.path); break;
    case ClientImporter::kImporterId: w.write_uint32_field(2, importer.id); break;
    case ClientImporter::kFileImporterId: w.write_uint32_field(3, importer.id); break;
    case ClientImporter::kNoCase: break;
  }
  return out;
}

// Reads a message's fields, handing the known ones to `on_field`, which returns false for
// a field it does not take; those are skipped.
template <class OnField>
bool client_read_fields(WireReader& r, OnField&& on_field) {
  protocol::SpecialFields skipped;
  while (!r.at_end()) {
    uint32_t raw = 0;
    if (r.read_tag(raw) != WireError::None) return false;
    bool ok = true;
    // The tag packs number and type: 34 is field 4 (34 >> 3) with wire type 2 (34 & 7). A callback
    // that returns false must not have read anything, since read_unknown skips the value from the
    // same position. `ok` matters only for a field that was taken.
    if (!on_field(raw >> 3, static_cast<WireType>(raw & 7), ok)) {
      if (r.read_unknown(raw, skipped) != WireError::None) return false;
    } else if (!ok) {
      return false;
    }
  }
  return true;
}

// Field 2 is a success and field 3 a failure, and both carry their text in field 1; field 4 may
// repeat and adds one loaded URL each time.
bool decode_client_compile_response(WireReader& r, ClientCompileResponse& response) {
  return client_read_fields(r, [&](uint32_t number, WireType type, bool& ok) {
    if (type != WireType::LengthDelimited) return false;
    if (number == 4) {
      ok = r.read_string(response.loaded_urls.emplace_back()) == WireError::None;
      return true;
    }
    if (number != 2 && number != 3) return false;
    // An empty reader that enter_message sets up for the nested message.
    WireReader nested(std::string_view{}, 0);
    if (r.enter_message(nested) != WireError::None) {
      ok = false;
      return true;
    }
    response.result = number == 2 ? ClientCompileResponse::kSuccess : ClientCompileResponse::kFailure;
    // If both results occur, the later one wins, so the text of the earlier must go.
    response.css.clear();
    response.message.clear();
    std::string& text = number == 2 ? response.css : response.message;
    ok = client_read_fields(nested, [&](uint32_t inner, WireType inner_type, bool& inner_ok) {
      if (inner != 1 || inner_type != WireType::LengthDelimited) return false;
      inner_ok = nested.read_string(text) == WireError::None;
      return true;
    });
    return true;
  });
}

// `is_string` is set as soon as field 1 is seen, even if its text is empty. Other kinds of value
// are skipped and leave the argument as it was.
bool decode_client_string_value(WireReader& r, ClientFunctionCall::Argument& argument) {
  return client_read_fields(r, [&](uint32_t number, WireType type, bool& ok) {
    if (number != 1 || type != WireType::LengthDelimited) return false;
    argument.is_string = true;
    WireReader nested(std::string_view{}, 0);
    if (r.enter_message(nested) != WireError::None) {
      ok = false;
      return true;
    }
    ok = client_read_fields(nested, [&](uint32_t inner, WireType inner_type, bool& inner_ok) {
      if (inner == 1 && inner_type == WireType::LengthDelimited) {
        inner_ok = nested.read_string(argument.text) == WireError::None;
        return true;
      }
      if (inner == 2 && inner_type == WireType::Varint) {
        inner_ok = nested.read_bool(argument.quoted) == WireError::None;
        return true;
      }
      return false;
    });
    return true;
  });
}

bool decode_client_function_call(WireReader& r, ClientFunctionCall& call) {
  return client_read_fields(r, [&](uint32_t number, WireType type, bool& ok) {
    if (number == 1 && type == WireType::Varint) {
      ok = r.read_uint32(call.id) == WireError::None;
      return true;
    }
    if (number == 3 && type == WireType::LengthDelimited) {
      ok = r.read_string(call.name) == WireError::None;
      return true;
    }
    if (number != 5 || type != WireType::LengthDelimited) return false;
    WireReader nested(std::string_view{}, 0);
    // Arguments keep their order on the wire. The && adds an entry only after the nested message
    // could be entered.
    ok = r.enter_message(nested) == WireError::None && decode_client_string_value(nested, call.arguments.emplace_back());
    return true;
  });
}

std::string client_function_call_response(std::string_view fields) {
  std::string message;
  client_bytes_field(message, 6, fields);
  return message;
}

// Serves both canonicalize and import requests, so a field that does not occur leaves its member
// unchanged.
bool decode_client_import_call(WireReader& r, ClientImportCall& call) {
  return client_read_fields(r, [&](uint32_t number, WireType type, bool& ok) {
    if (type == WireType::Varint && (number == 1 || number == 3)) {
      ok = r.read_uint32(number == 1 ? call.id : call.importer_id) == WireError::None;
      return true;
    }
    if (number == 4 && type == WireType::LengthDelimited) {
      ok = r.read_string(call.url) == WireError::None;
      return true;
    }
    if (number == 5 && type == WireType::Varint) {
      ok = r.read_bool(call.from_import) == WireError::None;
      return true;
    }
    return false;
  });
}

// An InboundMessage of the case `number` whose body is the id and then `fields`.
std::string client_response_with_id(uint32_t number, uint32_t id, std::string_view fields) {
  std::string body;
  WireWriter(body).write_uint32_field(1, id);
  // `fields` is already encoded, and a protobuf message is just its fields in a row, so appending
  // the bytes is enough.
  body += fields;
  std::string message;
  client_bytes_field(message, number, body);
  return message;
}

constexpr uint32_t kClientCanonicalizeResponse = 3, kClientImportResponse = 4;

}  // namespace

// The result goes in field 2 and an error in field 3 of the same response, so a reader tells them
// apart by number.
std::string encode_canonicalize_url(uint32_t id, std::string_view url) {
  std::string fields;
  client_bytes_field(fields, 2, url);
  return client_response_with_id(kClientCanonicalizeResponse, id, fields);
}

std::string encode_canonicalize_error(uint32_t id, std::string_view message) {
  std::string fields;
  client_bytes_field(fields, 3, message);
  return client_response_with_id(kClientCanonicalizeResponse, id, fields);
}

// Holds the id alone, with neither field 2 nor field 3, so the request is answered without a
// result.
std::string encode_canonicalize_without_result(uint32_t id) {
  return client_response_with_id(kClientCanonicalizeResponse, id, {});
}

// Contents and syntax form a message of their own, which becomes field 2 of the response. Syntax 0
// is left out because a missing proto3 enum reads as 0.
std::string encode_import_success(uint32_t id, std::string_view contents, int32_t syntax) {
  std::string success;
  client_bytes_field(success, 1, contents);
  if (syntax != 0) WireWriter(success).write_enum_field(2, syntax);
  std::string fields;
  client_bytes_field(fields, 2, success);
  return client_response_with_id(kClientImportResponse, id, fields);
}

std::string encode_import_error(uint32_t id, std::string_view message) {
  std::string fields;
  client_bytes_field(fields, 3, message);
  return client_response_with_id(kClientImportResponse, id, fields);
}

std::string encode_import_without_result(uint32_t id) { return client_response_with_id(kClientImportResponse, id, {}); }

// Empty unquoted text makes an empty inner message, yet field 1 is still written, so the value
// remains a string. The result is a bare value, to be passed to encode_function_call_success.
std::string encode_string_value(std::string_view text, bool quoted) {
  std::string string;
  client_text_field(string, 1, text);
  if (quoted) WireWriter(string).write_bool_field(2, true);
  std::string value;
  client_bytes_field(value, 1, string);
  return value;
}

// Differs from a string value by the outer field number, 2 instead of 1.
std::string encode_number_value(double number) {
  std::string fields;
  WireWriter(fields).write_double_field(1, number);
  std::string value;
  client_bytes_field(value, 2, fields);
  return value;
}

// `value` has to be an encoded value, such as encode_string_value returns, not plain text: its
// bytes are embedded as a nested message.
std::string encode_function_call_success(uint32_t id, std::string_view value) {
  std::string fields;
  WireWriter(fields).write_uint32_field(1, id);
  client_bytes_field(fields, 2, value);
  return client_function_call_response(fields);
}

std::string encode_function_call_error(uint32_t id, std::string_view message) {
  std::string fields;
  WireWriter(fields).write_uint32_field(1, id);
  client_bytes_field(fields, 3, message);
  return client_function_call_response(fields);
}

std::string encode_function_call_without_result(uint32_t id) {
  std::string fields;
  WireWriter(fields).write_uint32_field(1, id);
  return client_function_call_response(fields);
}

// Builds the request body and wraps it as field 2 of the outer message. Style and syntax are
// written only when not 0, and kNoInput writes no input field at all, which gives a request
// without an input case.
std::string encode_compile_request(const ClientCompileRequest& request) {
  std::string body;
  switch (request.input) {
    case ClientCompileRequest::kString: {
      std::string input;
      client_text_field(input, 1, request.source);
      client_text_field(input, 2, request.url);
      if (request.syntax != 0) WireWriter(input).write_enum_field(3, request.syntax);
      // Written only when the request has an importer; one with an empty path still counts as
      // present.
      if (request.importer) client_bytes_field(input, 4, encode_client_importer(*request.importer));
      client_bytes_field(body, 2, input);
      break;
    }
    case ClientCompileRequest::kPath: client_bytes_field(body, 3, request.path); break;
    case ClientCompileRequest::kNoInput: break;
  }
  if (request.style != 0) WireWriter(body).write_enum_field(4, request.style);
  // Importers and function names are repeated fields, written one by one in the order of the
  // request.
  for (const ClientImporter& importer : request.importers) client_bytes_field(body, 6, encode_client_importer(importer));
  for (const std::string& name : request.global_functions) client_bytes_field(body, 7, name);
  std::string message;
  client_bytes_field(message, 2, body);
  return message;
}

// Field 7 of the outer message, with the id as its only content.
std::string encode_version_request(uint32_t id) {
  std::string body;
  WireWriter(body).write_uint32_field(1, id);
  std::string message;
  client_bytes_field(message, 7, body);
  return message;
}

std::string encode_client_frame(uint64_t compilation_id, std::string_view body) {
  std::string out;
  WireWriter w(out);
  // The length counts the id's own bytes as well as the body. With a body of 5 bytes, id 1 takes
  // one byte and gives 6, while id 300 takes two and gives 7.
  w.write_varint(protocol::varint_size(compilation_id) + body.size());
  w.write_varint(compilation_id);
  w.write_raw(body);
  return out;
}

// Returns false when the stream ends inside a frame or a length is impossible; the frames split
// before that point stay in `frames`. An empty stream gives true and no frames.
bool split_client_frames(std::string_view stream, std::vector<ClientFrame>& frames) {
  size_t pos = 0;
  auto read_varint = [&](uint64_t& value) {
    value = 0;
    // Seven bits per byte, lowest first: AC 02 gives 44 + (2 << 7) = 300. The shift limit allows
    // ten bytes, after which a number that still continues is refused.
    for (int shift = 0; shift < 64 && pos < stream.size(); shift += 7) {
      uint8_t b = static_cast<uint8_t>(stream[pos++]);
      value |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (b < 0x80) return true;
    }
    return false;
  };
  while (pos < stream.size()) {
    uint64_t length = 0, id = 0;
    if (!read_varint(length)) return false;
    size_t id_begin = pos;
    if (!read_varint(id)) return false;
    uint64_t id_size = pos - id_begin;
    // The first test keeps `length - id_size` from wrapping. Comparing with the bytes left,
    // instead of adding to `pos`, avoids overflow for a huge length.
    if (length < id_size || length - id_size > stream.size() - pos) return false;
    size_t body_size = static_cast<size_t>(length - id_size);
    frames.push_back(ClientFrame{id, std::string(stream.substr(pos, body_size))});
    pos += body_size;
  }
  return true;
}

// Nullopt means the body is malformed. A well-formed body with none of the cases 1 to 8 still
// returns a message, with `case_number` left at its initial value.
std::optional<ClientOutbound> decode_outbound(std::string_view body) {
  ClientOutbound out;
  WireReader r(body);
  bool ok = client_read_fields(r, [&](uint32_t number, WireType type, bool& field_ok) {
    if (number < 1 || number > 8 || type != WireType::LengthDelimited) return false;
    out.case_number = number;
    // The cases exclude each other, so a later one replaces an earlier one and must not leave its
    // data behind.
    out.compile_response = ClientCompileResponse();
    out.function_call = ClientFunctionCall();
    out.import_call = ClientImportCall();
    if (number == ClientOutbound::kCanonicalizeRequest || number == ClientOutbound::kImportRequest) {
      WireReader nested(std::string_view{}, 0);
      field_ok = r.enter_message(nested) == WireError::None && decode_client_import_call(nested, out.import_call);
      return true;
    }
    if (number == 7) {
      WireReader nested(std::string_view{}, 0);
      field_ok = r.enter_message(nested) == WireError::None && decode_client_function_call(nested, out.function_call);
      return true;
    }
    if (number != 2) {
      // For the remaining cases the contents are only stepped over; the caller learns the case
      // from `case_number`.
      std::string_view skipped;
      field_ok = r.read_bytes(skipped) == WireError::None;
      return true;
    }
    WireReader nested(std::string_view{}, 0);
    field_ok = r.enter_message(nested) == WireError::None && decode_client_compile_response(nested, out.compile_response);
    return true;
  });
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace corvane::client
