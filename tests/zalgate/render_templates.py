#!/usr/bin/env python3
"""Renders every template of Home Assistant discovery configs the way Home
Assistant's MQTT integration does: value and attribute templates against the
messages of their topic (`value` the payload, `value_json` the payload read as
JSON), command templates with `action` and `code`. Undefined names are errors
here; Home Assistant would render them empty and warn.

Usage: render_templates.py INPUT.json > OUTPUT.json
INPUT: {"configs": [{"topic", "payload"}], "messages": [{"topic", "payload"}],
        "commands": [{"action", "code"}]}
OUTPUT: [{"config", "template", "source", "output"} or {"config", "template", "error"}]
"""
import json
import sys

from jinja2 import StrictUndefined
from jinja2.sandbox import ImmutableSandboxedEnvironment

# The template key and the key of the topic whose messages it renders.
MESSAGE_TEMPLATES = {"value_template": "state_topic", "json_attributes_template": "json_attributes_topic"}
COMMAND_TEMPLATES = {"command_template"}


def environment():
    env = ImmutableSandboxedEnvironment(undefined=StrictUndefined)
    # Home Assistant's own JSON filters beside Jinja's tojson.
    env.filters["from_json"] = json.loads
    env.filters["to_json"] = json.dumps
    return env


def message_variables(payload):
    variables = {"value": payload}
    try:
        variables["value_json"] = json.loads(payload)
    except ValueError:
        pass
    return variables


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        given = json.load(f)
    env = environment()
    results = []
    for config in given["configs"]:
        body = json.loads(config["payload"])
        for key, text in body.items():
            if not key.endswith("_template"):
                continue
            entry = {"config": config["topic"], "template": key}
            try:
                template = env.from_string(text)
                if key in MESSAGE_TEMPLATES:
                    topic = body[MESSAGE_TEMPLATES[key]]
                    for message in given["messages"]:
                        if message["topic"] == topic:
                            output = template.render(message_variables(message["payload"]))
                            results.append(dict(entry, source=message["payload"], output=output))
                elif key in COMMAND_TEMPLATES:
                    for command in given["commands"]:
                        output = template.render(action=command["action"], code=command["code"])
                        results.append(dict(entry, source=json.dumps(command), output=output))
                else:
                    results.append(dict(entry, error="no rule for rendering this template"))
            except Exception as e:  # noqa: BLE001 - any failure is the finding
                results.append(dict(entry, error=f"{type(e).__name__}: {e}"))
    json.dump(results, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
